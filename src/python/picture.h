// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <vector>

#include "document/picture_document.h"

namespace curvarium::python {

// A drawn picture as Python sees it: the document it was drawn on, never drawn on again, and
// the area's pixels as RGB bytes that NumPy arrays share.
class Picture {
 public:
  explicit Picture(PictureDocument document)
      : document_(std::move(document)),
        rgb_(document_.RgbBytes()),
        record_(document_.RecordLine()) {}

  const PictureDocument& document() const { return document_; }
  const std::vector<std::uint8_t>& rgb() const { return rgb_; }
  // The record line, empty when nothing was drawn.
  const std::string& record() const { return record_; }

 private:
  PictureDocument document_;
  std::vector<std::uint8_t> rgb_;
  std::string record_;
};

// Adds the class Picture to the module.
void AddPictureClass(pybind11::module_& module);

}  // namespace curvarium::python
