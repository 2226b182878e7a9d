// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/view.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <limits>

#include "params/number_conversion.h"
#include "params/quoted_input.h"

namespace curvarium {

namespace {

constexpr std::string_view kTooLarge =
    "too large a view: its points lie beyond the 80-bit range (about 1.19e4932)";

bool IsFinite(Extended value) {
  return Abs(value) <= std::numeric_limits<Extended>::max();
}

// A view's number: its value, or why it is none.
struct ViewNumber {
  std::optional<Extended> value;
  std::string error;
};

// A number as a view holds it: no blanks, which the record separates items with.
ViewNumber ReadNumber(std::string_view text) {
  const RealConversion conversion = ConvertReal(text);
  if (text.empty() || text.find(' ') != std::string_view::npos || conversion.error_position != 0) {
    return {std::nullopt, QuotedInput(text) + " is not a number"};
  }
  if (!IsFinite(conversion.value)) return {std::nullopt, std::string(kTooLarge)};
  return {conversion.value, ""};
}

// Fields from which on the rounding error of a product or quotient is relative and the unit in
// the last place a normal number, well clear of the denormals.
constexpr int kLeastBoundedField = 200;

// The distance between neighbouring 80-bit values at `value` (finite, its field at least
// kLeastBoundedField), a power of two.
Extended UnitInLastPlace(Extended value) {
  const int field = value.sign_exponent() & 0x7FFF;
  return Extended::FromBits(static_cast<std::uint16_t>(field - 63), std::uint64_t{1} << 63);
}

bool IsBounded(Extended value) {
  return (value.sign_exponent() & 0x7FFF) >= kLeastBoundedField;
}

// The pixel products k (last - first), k up to side, and the points stay within the range.
bool PixelPointsAreFinite(Extended first, Extended last, int side) {
  const Extended d = last - first;
  return IsFinite(d) && IsFinite(Extended(side) * d) && IsFinite(Abs(first) + d);
}

// Whether the points first + (k (last - first)) / side, k = 0 .. side, strictly increase, so
// that no two neighbouring pixels anywhere fall on one point.
//
// Why the short way holds: with d = last - first, s = d / side and e = 2^-64, each quotient
// t_k = (k d) / side is k s (1 + n) with |n| < 3e, so t_(k+1) - t_k > s (1 - 3e (2 side + 1)),
// more than s (1 - 1e-13) for sides up to kLargestViewSide. The sums first + t_k lie within
// M = |first| + 2d, and rounding moves each by at most half of U = ulp(2M), so neighbouring
// points differ once s (1 - 1e-13) > U; the computed step, at least s (1 - e), being 2U or more
// is enough. Otherwise every pair is compared.
bool ResolvesEveryPixel(Extended first, Extended last, int side) {
  const Extended d = last - first;
  const Extended bound = Extended(2) * (Abs(first) + Extended(2) * d);
  const Extended step = d / side;
  if (IsFinite(bound) && IsBounded(step) && IsBounded(bound) &&
      step >= Extended(2) * UnitInLastPlace(bound)) {
    return true;
  }
  Extended previous = first;
  for (int k = 1; k <= side; ++k) {
    const Extended point = first + (Extended(k) * d) / side;
    if (!IsFinite(point) || !(previous < point)) return false;
    previous = point;
  }
  return true;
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
    const ViewNumber number = ReadNumber(*corners[k]);
    if (!number.value) return {std::nullopt, "view: " + number.error};
    values[k] = *number.value;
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
  if (!PixelPointsAreFinite(x0, x1, texts.width) || !PixelPointsAreFinite(y0, y1, texts.height)) {
    return {std::nullopt, "view: " + std::string(kTooLarge)};
  }
  if (!ResolvesEveryPixel(x0, x1, texts.width) || !ResolvesEveryPixel(y0, y1, texts.height)) {
    return {std::nullopt,
            "view: too deep a zoom: neighbouring pixels fall on the same point, "
            "beyond what the 80-bit arithmetic resolves"};
  }
  return {PlaneView(x0, y0, x1, y1, texts.width, texts.height), ""};
}

ViewTexts ViewOf(Extended x0, Extended y0, Extended x1, Extended y1, int width, int height) {
  return {ExactText(x0), ExactText(y0), ExactText(x1), ExactText(y1), width, height};
}

std::optional<ViewTexts> ZoomedView(const ZoomTexts& zoom, int width, int height,
                                    std::string* error) {
  const ViewNumber cx = ReadNumber(zoom.cx);
  const ViewNumber cy = ReadNumber(zoom.cy);
  const ViewNumber factor = ReadNumber(zoom.factor);
  if (!cx.value || !cy.value || !factor.value) {
    *error = "zoom: " + (!cx.value ? cx.error : !cy.value ? cy.error : factor.error);
    return std::nullopt;
  }
  if (!(*factor.value > 0)) {
    *error = "zoom: the factor must be positive, not " + QuotedInput(zoom.factor);
    return std::nullopt;
  }
  const Extended half = Extended(kAreaUnits) / (Extended(2) * *factor.value);
  const Extended corners[] = {*cx.value - half, *cy.value - half, *cx.value + half,
                              *cy.value + half};
  if (!std::all_of(std::begin(corners), std::end(corners), IsFinite)) {
    *error = "zoom: the factor " + QuotedInput(zoom.factor) + " makes " + std::string(kTooLarge);
    return std::nullopt;
  }
  if (!(corners[0] < corners[2]) || !(corners[1] < corners[3])) {
    *error =
        "zoom: too deep a zoom: the view would have no width beyond what the 80-bit "
        "arithmetic resolves";
    return std::nullopt;
  }
  return ViewOf(corners[0], corners[1], corners[2], corners[3], width, height);
}

bool SplitRectangle(std::string_view text, ViewTexts& view) {
  std::array<std::string*, 4> parts = {&view.x0, &view.y0, &view.x1, &view.y1};
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::size_t colon = text.find(':');
    if ((colon == std::string_view::npos) != (k + 1 == parts.size())) return false;
    std::string_view part = text.substr(0, colon);
    part.remove_prefix(std::min(part.find_first_not_of(' '), part.size()));
    *parts[k] = std::string(part);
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
