// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "generators/recorded_generation.h"
#include "params/parameter_set.h"

namespace curvarium {

// What a front end prints or shows for a generation that did not end as drawn: a refusal's
// warning with its lines separated by `line_break`, or the error's text. Empty for one that
// was drawn.
std::string OutcomeText(const GenerateOutcome& outcome, char line_break = '\n');

// The outcome "Generate!" would report for `choice` if the reading refuses its texts (a
// warning, or an arithmetic error while reading), without drawing and without changing the
// program; nothing when the texts are accepted. `params` is the parameter set they are read
// into, as the program holds it.
std::optional<GenerateOutcome> RefusalOf(ParameterSet params, const GenerationChoice& choice);
// The same on a fresh program, after "Get Random Recommended Parameters" handed out `row` (1 to
// 38; 0 for none).
std::optional<GenerateOutcome> RefusalOf(const GenerationChoice& choice, int row = 0);

}  // namespace curvarium
