// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/recommended.h"

#include "core/rounding.h"
#include "params/box_texts.h"
#include "params/picture_names.h"
#include "params/recommended_sets.h"

namespace py = pybind11;

namespace curvarium::python {

// Rows count from 1 and the table from 0, so row 1 reads entry 0 and becomes the list's first
// dict.
py::list Recommended() {
  py::list sets;
  for (int row = 1; row <= kRecommendedRowCount; ++row) {
    // ApplyRecommendedRow() needs a parameter set to work on; this one is dropped after each row,
    // and only the returned pick is used.
    ParameterSet scratch;
    const RecommendedPick pick = ApplyRecommendedRow(row, scratch);
    const std::int32_t type = Trunc(RecommendedSets[static_cast<std::size_t>(row - 1)].PictureType);
    py::dict set;
    set["type"] = CommandName(kPictureTypeNames[static_cast<std::size_t>(type)]);
    set["scheme"] = CommandName(kColourSchemeNames[static_cast<std::size_t>(pick.color_scheme)]);
    for (const BoxField& box : kBoxFields) {
      set[py::str(box.name.data(), box.name.size())] = BoxText(pick.texts, box.field);
    }
    sets.append(std::move(set));
  }
  return sets;
}

}  // namespace curvarium::python
