// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/picture_plan.h"

namespace curvarium {

namespace {

void Override(std::string& text, const std::optional<std::string>& given) {
  if (given) text = *given;
}

}  // namespace

std::vector<DrawStep> PlanPicture(const CommandLine& command, const LoadedSource* source) {
  std::vector<DrawStep> plan;
  if (source == nullptr) {
    const PictureRequest& picture = command.picture;
    DrawStep only;
    only.generation.picture_type = picture.picture_type.value_or(-1);
    only.generation.color_scheme = picture.color_scheme;
    only.generation.texts = picture.texts;
    only.start_seed = command.start_seed;
    only.row = picture.row;
    plan.push_back(std::move(only));
    return plan;
  }

  if (const auto* record = std::get_if<PictureRecord>(&source->source)) {
    plan = ReplaySteps(*record, !command.seed);
  } else {
    const LoggedExample& example = std::get<LoggedExample>(source->source);
    DrawStep logged;
    logged.generation.picture_type = example.picture_type;
    logged.generation.color_scheme = example.color_scheme;
    logged.generation.texts = example.texts;
    plan.push_back(std::move(logged));
  }

  DrawStep& last = plan.back();
  const PictureOverrides& overrides = command.overrides;
  GenerationRecord& generation = last.generation;
  if (overrides.picture_type && *overrides.picture_type != generation.picture_type) {
    generation.picture_type = *overrides.picture_type;
    last.recorded_reseeds = false;
  }
  if (overrides.color_scheme) generation.color_scheme = *overrides.color_scheme;
  for (const BoxField& box : kBoxFields) {
    Override(BoxText(generation.texts, box.field), BoxText(overrides, box.field));
  }
  last.row = overrides.row;
  if (command.start_seed) {
    if (last.replay) {
      generation.start_seed = *command.start_seed;
    } else {
      last.start_seed = command.start_seed;
    }
  }
  return plan;
}

}  // namespace curvarium
