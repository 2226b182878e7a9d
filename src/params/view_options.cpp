// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/view_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/rounding.h"
#include "params/number_conversion.h"
#include "params/quoted_input.h"

namespace curvarium {

namespace {

// The height that keeps the rectangle's shape at `width`, when the rectangle can be read;
// ReadView says what is wrong otherwise.
int HeightOfShape(const ViewTexts& rectangle, int width) {
  const Extended x0 = ConvertReal(rectangle.x0).value;
  const Extended y0 = ConvertReal(rectangle.y0).value;
  const Extended x1 = ConvertReal(rectangle.x1).value;
  const Extended y1 = ConvertReal(rectangle.y1).value;
  const Extended height = (Extended(width) * (y1 - y0)) / (x1 - x0);
  if (!(height >= 1)) return 1;
  if (!(height <= kLargestViewSide + 1)) return kLargestViewSide + 1;
  return Round(height);
}

// The raster of `view`'s rectangle printed on the paper of `options`: its sides in pixels at
// the print resolution, or why there is none.
std::string SizeOnPaper(const ViewOptions& options, ViewTexts& view) {
  const Extended x0 = ConvertReal(view.x0).value;
  const Extended y0 = ConvertReal(view.y0).value;
  const Extended x1 = ConvertReal(view.x1).value;
  const Extended y1 = ConvertReal(view.y1).value;
  const double aspect = ((x1 - x0) / (y1 - y0)).ToDouble();
  const std::optional<PrintedArea> area = AreaOnPaper(*options.paper, options.margin_mm, aspect);
  if (!area) return "";  // the rectangle has no shape: ReadView says why
  const int dpi = options.dpi.value_or(kPaperDotsPerInch);
  const auto pixels = [dpi](double mm) { return std::max(1.0, std::round(mm * dpi / 25.4)); };
  const double width = pixels(area->width_mm);
  const double height = pixels(area->height_mm);
  if (width > kLargestViewSide || height > kLargestViewSide) {
    return "--paper: the picture on " + MillimetreText(options.paper->width_mm) + " x " +
           MillimetreText(options.paper->height_mm) + " mm at " + std::to_string(dpi) +
           " dpi would be more than " + std::to_string(kLargestViewSide) +
           " pixels a side: give a lower --dpi";
  }
  view.width = static_cast<int>(width);
  view.height = static_cast<int>(height);
  return "";
}

}  // namespace

std::optional<ViewTexts> ReadRectangleOption(const std::string& value, std::string* error) {
  ViewTexts rectangle;
  if (!SplitRectangle(value, rectangle)) {
    *error = "bad view " + QuotedInput(value) +
             ": give X0:Y0:X1:Y1 in area units (the default 0:0:401:401)";
    return std::nullopt;
  }
  return rectangle;
}

std::optional<ZoomTexts> ReadZoomOption(const std::string& value, std::string* error) {
  ViewTexts parts;
  if (!SplitRectangle(value + ":", parts) || !parts.y1.empty()) {
    *error =
        "bad zoom " + QuotedInput(value) + ": give CX:CY:F, a centre in area units and a factor";
    return std::nullopt;
  }
  return ZoomTexts{parts.x0, parts.y0, parts.x1};
}

std::optional<int> ReadCountOption(const std::string& value, std::string_view what, int most,
                                   std::string* error) {
  int count = 0;
  const char* end = value.data() + value.size();
  const bool digits = !value.empty() && value[0] >= '0' && value[0] <= '9';
  const auto [stop, failure] = std::from_chars(value.data(), end, count);
  if (!digits || failure != std::errc() || stop != end || count < 1 || count > most) {
    *error = "bad " + std::string(what) + " " + QuotedInput(value) + ": give 1 to " +
             std::to_string(most);
    return std::nullopt;
  }
  return count;
}

ResolvedView ResolveView(const ViewOptions& options, const std::optional<ViewTexts>& recorded) {
  if (!options.Given()) return {recorded, ""};
  ViewTexts view = recorded.value_or(ViewTexts{});
  if (options.rectangle) {
    view = *options.rectangle;
    view.width = kAreaUnits;
    view.height = kAreaUnits;
  } else if (options.zoom) {
    std::string error;
    const std::optional<ViewTexts> zoomed =
        ZoomedView(*options.zoom, kAreaUnits, kAreaUnits, &error);
    if (!zoomed) return {std::nullopt, error};
    view = *zoomed;
  }
  const bool new_rectangle = options.rectangle || options.zoom;
  if (options.paper && options.paper_gives_size) {
    if (const std::string error = SizeOnPaper(options, view); !error.empty()) {
      return {std::nullopt, error};
    }
  } else if (options.width || options.scale || new_rectangle) {
    const int width = options.width   ? *options.width
                      : options.scale ? *options.scale * kAreaUnits
                      : new_rectangle ? kAreaUnits
                                      : view.width;
    view.width = width;
    if (options.height) {
      view.height = *options.height;
    } else if (options.width || options.scale || new_rectangle) {
      const ViewReading shape = ReadView({view.x0, view.y0, view.x1, view.y1, 1, 1});
      view.height = shape.view ? HeightOfShape(view, width) : width;
      if (view.height > kLargestViewSide) {
        return {std::nullopt, "view: at " + std::to_string(width) +
                                  " pixels wide the rectangle's shape is more than " +
                                  std::to_string(kLargestViewSide) +
                                  " pixels high: give both sides with --size WxH"};
      }
    }
  }
  const ViewReading reading = ReadView(view);
  if (!reading.view) return {std::nullopt, reading.error};
  if (reading.view->IsDefault()) return {std::nullopt, ""};
  return {view, ""};
}

}  // namespace curvarium
