// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "document/picture_document.h"

namespace curvarium::python {

// A drawn picture as Python sees it: the document it was drawn on, never drawn on again, the
// print resolution its PNG records, and its pixels as RGB bytes that NumPy arrays share. The
// pixels of a view are drawn when first asked for, so a poster that is only saved is drawn
// band by band as its file is written.
class Picture {
 public:
  Picture(PictureDocument document, std::optional<int> dots_per_inch)
      : document_(std::move(document)),
        dots_per_inch_(dots_per_inch),
        record_(document_.RecordLine()),
        rgb_lock_(std::make_unique<std::mutex>()) {}

  const PictureDocument& document() const { return document_; }
  std::optional<int> dots_per_inch() const { return dots_per_inch_; }
  // The record line, empty when nothing was drawn.
  const std::string& record() const { return record_; }
  // The view's texts (the default view when none was given) and its size.
  ViewTexts view() const { return document_.Record().view.value_or(ViewTexts{}); }

  // The pixels, drawn on the first call; the interpreter's lock is released while drawing.
  const std::vector<std::uint8_t>& rgb() const;

 private:
  PictureDocument document_;
  std::optional<int> dots_per_inch_;
  std::string record_;
  std::unique_ptr<std::mutex> rgb_lock_;
  mutable std::optional<std::vector<std::uint8_t>> rgb_;
};

// Adds the class Picture to the module.
void AddPictureClass(pybind11::module_& module);

}  // namespace curvarium::python
