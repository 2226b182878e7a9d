// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/view.h"

#include <array>
#include <charconv>
#include <limits>

#include "params/fixed_text.h"
#include "params/number_conversion.h"

namespace curvarium {

namespace {

// Enough decimals for any value whose text a view can hold: an 80-bit value is a dyadic
// fraction, so its decimal expansion ends, and it reads back before that.
constexpr int kMostDecimals = 160;

bool IsFinite(Extended value) {
  return Abs(value) <= std::numeric_limits<Extended>::max();
}

// A number as a view holds it: no blanks, which the record separates items with.
std::optional<Extended> FiniteNumber(std::string_view text) {
  if (text.empty() || text.find(' ') != std::string_view::npos) return std::nullopt;
  const RealConversion conversion = ConvertReal(text);
  if (conversion.error_position != 0 || !IsFinite(conversion.value)) return std::nullopt;
  return conversion.value;
}

// Neighbouring pixels on the same plane point: the step is lost where the coordinates are
// largest, which is at one end of the axis.
bool ResolvesEveryPixel(Extended first, Extended second, Extended last, Extended beyond) {
  return first != second && last != beyond && first < second && last < beyond;
}

std::optional<int> ReadSide(std::string_view text) {
  int side = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  if (text.empty() || text[0] < '0' || text[0] > '9' || error != std::errc() ||
      end != text.data() + text.size()) {
    return {};
  }
  return side;
}

}  // namespace

bool PlaneView::IsDefault() const {
  return x0_ == 0 && y0_ == 0 && x1_ == kAreaUnits && y1_ == kAreaUnits && width_ == kAreaUnits &&
         height_ == kAreaUnits;
}

ViewReading ReadView(const ViewTexts& texts) {
  const std::array<const std::string*, 4> corners = {&texts.x0, &texts.y0, &texts.x1, &texts.y1};
  std::array<Extended, 4> values;
  for (std::size_t k = 0; k < corners.size(); ++k) {
    const std::optional<Extended> value = FiniteNumber(*corners[k]);
    if (!value) return {std::nullopt, "view: \"" + *corners[k] + "\" is not a number"};
    values[k] = *value;
  }
  const auto [x0, y0, x1, y1] = values;
  if (!(x0 < x1) || !(y0 < y1)) {
    return {std::nullopt,
            "view: the rectangle must have a positive width and height (X0 < X1, "
            "Y0 < Y1)"};
  }
  if (texts.width < 1 || texts.width > kLargestViewSide || texts.height < 1 ||
      texts.height > kLargestViewSide) {
    return {std::nullopt, "view: the size must be 1 to " + std::to_string(kLargestViewSide) +
                              " pixels each way, not " + std::to_string(texts.width) + "x" +
                              std::to_string(texts.height)};
  }
  const PlaneView view(x0, y0, x1, y1, texts.width, texts.height);
  if (!IsFinite(x1 - x0) || !IsFinite(y1 - y0) ||
      !ResolvesEveryPixel(view.PlaneX(0), view.PlaneX(1), view.PlaneX(view.width() - 1),
                          view.PlaneX(view.width())) ||
      !ResolvesEveryPixel(view.PlaneY(0), view.PlaneY(1), view.PlaneY(view.height() - 1),
                          view.PlaneY(view.height()))) {
    return {std::nullopt,
            "view: too deep a zoom: neighbouring pixels fall on the same point, "
            "beyond what the 80-bit arithmetic resolves"};
  }
  return {view, ""};
}

std::string ExactText(Extended value) {
  for (int decimals = 0; decimals < kMostDecimals; ++decimals) {
    std::string text = FixedText(value, 0, decimals);
    if (ConvertReal(text).value == value) return text;
  }
  return FixedText(value, 0, kMostDecimals);
}

ViewTexts ViewOf(Extended x0, Extended y0, Extended x1, Extended y1, int width, int height) {
  return {ExactText(x0), ExactText(y0), ExactText(x1), ExactText(y1), width, height};
}

std::optional<ViewTexts> ZoomedView(const ZoomTexts& zoom, int width, int height,
                                    std::string* error) {
  const std::optional<Extended> cx = FiniteNumber(zoom.cx);
  const std::optional<Extended> cy = FiniteNumber(zoom.cy);
  const std::optional<Extended> factor = FiniteNumber(zoom.factor);
  if (!cx || !cy || !factor) {
    const std::string& bad = !cx ? zoom.cx : !cy ? zoom.cy : zoom.factor;
    *error = "zoom: \"" + bad + "\" is not a number";
    return std::nullopt;
  }
  if (!(*factor > 0)) {
    *error = "zoom: the factor must be positive, not " + zoom.factor;
    return std::nullopt;
  }
  const Extended half = Extended(kAreaUnits) / (Extended(2) * *factor);
  if (!(*cx - half < *cx + half) || !(*cy - half < *cy + half)) {
    *error =
        "zoom: too deep a zoom: the view would have no width beyond what the 80-bit "
        "arithmetic resolves";
    return std::nullopt;
  }
  return ViewOf(*cx - half, *cy - half, *cx + half, *cy + half, width, height);
}

bool SplitRectangle(std::string_view text, ViewTexts& view) {
  std::array<std::string*, 4> parts = {&view.x0, &view.y0, &view.x1, &view.y1};
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::size_t colon = text.find(':');
    if ((colon == std::string_view::npos) != (k + 1 == parts.size())) return false;
    *parts[k] = std::string(text.substr(0, colon));
    if (colon != std::string_view::npos) text.remove_prefix(colon + 1);
  }
  return true;
}

std::string RectangleText(const ViewTexts& view) {
  return view.x0 + ":" + view.y0 + ":" + view.x1 + ":" + view.y1;
}

std::string ViewText(const ViewTexts& view) {
  return RectangleText(view) + ":" + std::to_string(view.width) + "x" + std::to_string(view.height);
}

std::optional<ViewTexts> ParseViewText(std::string_view text) {
  const std::size_t last_colon = text.rfind(':');
  if (last_colon == std::string_view::npos) return std::nullopt;
  const std::string_view size = text.substr(last_colon + 1);
  const std::size_t cross = size.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  ViewTexts view;
  const std::optional<int> width = ReadSide(size.substr(0, cross));
  const std::optional<int> height = ReadSide(size.substr(cross + 1));
  if (!width || !height || !SplitRectangle(text.substr(0, last_colon), view)) return std::nullopt;
  view.width = *width;
  view.height = *height;
  return view;
}

}  // namespace curvarium
