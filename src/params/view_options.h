// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "params/paper_size.h"
#include "params/view.h"

namespace curvarium {

// The print resolution a raster drawn for a paper size has when none is given.
inline constexpr int kPaperDotsPerInch = 300;

// The renderer's view options as given: a rectangle (--view) or a zoom (--zoom), a size
// (--size), a scale (--scale) or a paper (--paper, --margin), and a print resolution (--dpi).
struct ViewOptions {
  std::optional<ViewTexts> rectangle;  // the rectangle's texts only; its size is not used
  std::optional<ZoomTexts> zoom;
  std::optional<int> width;
  std::optional<int> height;  // with width, from --size WxH
  std::optional<int> scale;
  std::optional<int> dpi;
  std::optional<PaperSize> paper;
  double margin_mm = kDefaultMarginMm;
  // The paper sets the size of a raster: the largest of the rectangle's shape inside the
  // margin at the print resolution. A plotter SVG is laid out on it instead.
  bool paper_gives_size = false;

  bool Given() const { return rectangle || zoom || width || scale || (paper && paper_gives_size); }
};

// The largest print resolution a picture file records, in dots per inch.
inline constexpr int kMostDotsPerInch = 100000;

// The option texts read as the renderer reads them: nothing, and the message in `error`, when
// refused. A rectangle is "X0:Y0:X1:Y1" (its numbers checked by ReadView), a zoom "CX:CY:F";
// a count is a whole decimal number from 1 to `most`, and `what` names it in the message
// ("width", "height", "scale", "resolution").
std::optional<ViewTexts> ReadRectangleOption(const std::string& value, std::string* error);
std::optional<ZoomTexts> ReadZoomOption(const std::string& value, std::string* error);
std::optional<int> ReadCountOption(const std::string& value, std::string_view what, int most,
                                   std::string* error);

struct ResolvedView {
  std::optional<ViewTexts> view;  // nothing: the default view
  std::string error;              // when refused
};

// The view to draw through: the options', else the one a --from record carries (its size
// changed by --size or --scale), else the default. Without a size, a rectangle of the given
// options is drawn 401 pixels wide; without a height, the height keeps the rectangle's shape.
// A paper that gives the size gives both sides. Refused when ReadView refuses the result.
ResolvedView ResolveView(const ViewOptions& options, const std::optional<ViewTexts>& recorded);

}  // namespace curvarium
