// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/recommended.h"

#include "document/catalogue.h"

namespace py = pybind11;

namespace curvarium::python {

py::list Recommended() {
  py::list sets;
  for (int row = 1; row <= kRecommendedRowCount; ++row) {
    const GenerationChoice choice = RecommendedChoice(row);
    py::dict set;
    set["type"] = CommandName(kPictureTypeNames[static_cast<std::size_t>(choice.picture_type)]);
    set["scheme"] = CommandName(kColourSchemeNames[static_cast<std::size_t>(choice.color_scheme)]);
    for (const BoxField& box : kBoxFields) {
      set[py::str(box.name.data(), box.name.size())] = BoxText(choice.texts, box.field);
    }
    sets.append(std::move(set));
  }
  return sets;
}

}  // namespace curvarium::python
