// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "document/pile_drawing.h"
#include "generators/program_state.h"

namespace curvarium {

// The clock of a rendering: the time of day, or a fixed reading when a seed is given, so that
// every reseed yields the same seed.
TimeOfDayClock RenderClock(std::optional<std::uint32_t> seed);

// The choices of the window after "Get Random Recommended Parameters" handed out row
// `row_number` (1 to 38): its type and scheme selected, the texts the boxes then show.
PictureRequest RequestForRow(int row_number);

// "Generate!" with the request's choices, after its recommended row when there is one.
DrawStep RequestStep(const PictureRequest& request);

}  // namespace curvarium
