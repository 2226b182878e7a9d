// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/picture_overrides.h"

#include "params/box_texts.h"

namespace curvarium {

namespace {

// Changes the last step of a picture about to be drawn again, field by field, leaving alone what
// was not given.
void Override(std::string& text, const std::optional<std::string>& given) {
  if (given) text = *given;
}

}  // namespace

void OverrideLastStep(std::vector<DrawStep>& steps, const PictureOverrides& overrides,
                      std::optional<std::uint32_t> start_seed) {
  // There must be at least one step, since back() needs an element.
  DrawStep& last = steps.back();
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
  if (start_seed) {
    // The seed goes where DrawOneStep looks for it: in the record for a replay, in the step
    // otherwise.
    if (last.replay) {
      generation.start_seed = *start_seed;
    } else {
      last.start_seed = start_seed;
    }
  }
}

}  // namespace curvarium
