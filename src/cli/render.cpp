// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/render.h"

#include "core/rounding.h"
#include "params/recommended_sets.h"

namespace curvarium {

// Supplies a rendering's clock and turns a recommended row or a set of choices into a draw step.
TimeOfDayClock RenderClock(std::optional<std::uint32_t> seed) {
  if (!seed) return SystemTimeOfDay;
  return [value = *seed] { return value; };
}

// Applies the row to a throwaway ParameterSet just to learn its scheme and texts. Rows count from
// 1 and the table from 0.
PictureRequest RequestForRow(int row_number) {
  ParameterSet scratch;
  const RecommendedPick pick = ApplyRecommendedRow(row_number, scratch);
  PictureRequest request;
  request.row = row_number;
  request.picture_type =
      Trunc(RecommendedSets.at(static_cast<std::size_t>(row_number - 1)).PictureType);
  request.color_scheme = pick.color_scheme;
  request.texts = pick.texts;
  return request;
}

DrawStep RequestStep(const PictureRequest& request) {
  // A type of -1 stands for none chosen.
  return GenerateStep({request.picture_type.value_or(-1), request.color_scheme, request.texts},
                      request.row);
}

}  // namespace curvarium
