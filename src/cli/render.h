// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "generators/program_state.h"
#include "generators/recorded_generation.h"

namespace curvarium {

// The clock of a rendering: the time of day, or a fixed reading when a seed is given, so that
// every reseed yields the same seed.
TimeOfDayClock RenderClock(std::optional<std::uint32_t> seed);

// The choices of the window after "Get Random Recommended Parameters" handed out row
// `row_number` (1 to 38): its type and scheme selected, the texts the boxes then show.
PictureRequest RequestForRow(int row_number);

// "Generate!" on `state` with the request's choices: the recommended row first when there is
// one, then the texts read and tested, then the driver and the generator, recorded in the pile.
GenerateOutcome DrawPicture(ProgramState& state, const PictureRequest& request);

}  // namespace curvarium
