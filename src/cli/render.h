// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "generators/program_state.h"

namespace curvarium {

// The clock of a rendering: the time of day, or a fixed reading when a seed is given, so that
// every reseed yields the same seed.
TimeOfDayClock RenderClock(std::optional<std::uint32_t> seed);

// The choices of the window after "Get Random Recommended Parameters" handed out row
// `row_number` (1 to 38): its type and scheme selected, the texts the boxes then show.
PictureRequest RequestForRow(int row_number);

struct DrawOutcome {
  enum class Result {
    kDrawn,           // the generator ran to its end
    kRejected,        // the parameters failed their tests; nothing was drawn
    kReadError,       // an arithmetic error while reading the parameters; nothing was drawn
    kGeneratorError,  // an arithmetic error inside the generator; the picture is partial
  };
  Result result = Result::kDrawn;
  // The warning (lines separated by CR, as the warning box gets it) or the error text.
  std::string message;

  bool drew() const { return result == Result::kDrawn || result == Result::kGeneratorError; }
};

// "Generate!" on `state` with the request's choices: the recommended row first when there is
// one, then the texts read and tested, then the driver and the generator.
DrawOutcome DrawPicture(ProgramState& state, const PictureRequest& request);

}  // namespace curvarium
