// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/picture_plan.h"

namespace curvarium {

// Without a source the plan is a single step made from the command line, with -1 standing for a
// picture type that was not given.
std::vector<DrawStep> PlanPicture(const CommandLine& command, const LoadedSource* source) {
  if (source == nullptr) {
    const PictureRequest& picture = command.picture;
    DrawStep only = GenerateStep(
        {picture.picture_type.value_or(-1), picture.color_scheme, picture.texts}, picture.row);
    only.start_seed = command.start_seed;
    return {only};
  }

  std::vector<DrawStep> plan;
  if (const auto* record = std::get_if<PictureRecord>(&source->source)) {
    plan = ReplaySteps(*record, !command.seed);
  } else {
    // std::get throws if the source holds any other alternative.
    const LoggedExample& example = std::get<LoggedExample>(source->source);
    plan = {GenerateStep({example.picture_type, example.color_scheme, example.texts})};
  }
  // Runs once the plan is complete, because it changes the last step, whichever kind of source
  // that came from.
  OverrideLastStep(plan, command.overrides, command.start_seed);
  return plan;
}

}  // namespace curvarium
