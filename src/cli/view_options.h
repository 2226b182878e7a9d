// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "params/view.h"

namespace curvarium {

// The renderer's view options as given: a rectangle (--view) or a zoom (--zoom), a size
// (--size) or a scale (--scale), and a print resolution (--dpi).
struct ViewOptions {
  std::optional<ViewTexts> rectangle;  // the rectangle's texts only; its size is not used
  std::optional<ZoomTexts> zoom;
  std::optional<int> width;
  std::optional<int> height;  // with width, from --size WxH
  std::optional<int> scale;
  std::optional<int> dpi;

  bool Given() const { return rectangle || zoom || width || scale; }
};

struct ResolvedView {
  std::optional<ViewTexts> view;  // nothing: the default view
  std::string error;              // when refused
};

// The view to draw through: the options', else the one a --from record carries (its size
// changed by --size or --scale), else the default. Without a size, a rectangle of the given
// options is drawn 401 pixels wide; without a height, the height keeps the rectangle's shape.
// Refused when ReadView refuses the result.
ResolvedView ResolveView(const ViewOptions& options, const std::optional<ViewTexts>& recorded);

}  // namespace curvarium
