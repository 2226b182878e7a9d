// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/catalogue.h"

#include <stdexcept>
#include <string>

#include "core/rounding.h"
#include "drawing/drawing_area.h"

namespace curvarium {
namespace {

// BoxLabel finds a field's label by its number, so the boxes are listed in the fields' order.
constexpr bool BoxesInFieldOrder() {
  for (std::size_t i = 0; i < kBoxFields.size(); ++i) {
    if (static_cast<std::size_t>(kBoxFields[i].field) != i) return false;
  }
  return true;
}
static_assert(BoxesInFieldOrder());

static_assert(kAreaOffset == DrawingArea::kOffset && kAreaUnits == DrawingArea::kSize);

}  // namespace

GenerationChoice RecommendedChoice(int row) {
  if (row < 1 || row > kRecommendedRowCount) {
    throw std::out_of_range("no recommended set " + std::to_string(row));
  }
  ParameterSet scratch;
  const RecommendedPick pick = ApplyRecommendedRow(row, scratch);
  return {Trunc(RecommendedSets[static_cast<std::size_t>(row - 1)].PictureType), pick.color_scheme,
          pick.texts};
}

std::string TypesThatReseed() {
  std::string names;
  for (const PictureTypeRow& row : kPictureTypes) {
    if (!row.reseeds_from_clock) continue;
    if (!names.empty()) names += ", ";
    names += row.name;
  }
  return names;
}

}  // namespace curvarium
