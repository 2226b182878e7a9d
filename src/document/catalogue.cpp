// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/catalogue.h"

#include <stdexcept>
#include <string>

#include "core/rounding.h"

namespace curvarium {

GenerationChoice RecommendedChoice(int row) {
  if (row < 1 || row > kRecommendedRowCount) {
    throw std::out_of_range("no recommended set " + std::to_string(row));
  }
  ParameterSet scratch;
  const RecommendedPick pick = ApplyRecommendedRow(row, scratch);
  return {Trunc(RecommendedSets[static_cast<std::size_t>(row - 1)].PictureType), pick.color_scheme,
          pick.texts};
}

}  // namespace curvarium
