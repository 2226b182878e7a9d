// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/extended.h"
#include "params/exact_text.h"

namespace curvarium {

// Views are given in area units: the coordinates of the 401 x 401 area as every picture type
// maps its own plane onto it today, x to the right and y down, before rounding to a pixel.
// Pixel (i, j) of a view of width W and height H shows the point
//   u = X0 + (i * (X1 - X0)) / W,  v = Y0 + (j * (Y1 - Y0)) / H
// in 80-bit arithmetic, and a point (u, v) falls on the nearest such pixel. The default view,
// 0:0:401:401 at 401 x 401, puts area point k on pixel k, which is today's picture.
inline constexpr int kAreaUnits = 401;
// A poster of 2^30 pixels: its sides and pixel counts fit an int, and a BMP of it fits the
// format's 32-bit file size.
inline constexpr int kLargestViewSide = 32768;

// A view as the user wrote it: the plane rectangle as exact texts and the size in pixels.
struct ViewTexts {
  std::string x0 = "0";
  std::string y0 = "0";
  std::string x1 = "401";
  std::string y1 = "401";
  int width = kAreaUnits;
  int height = kAreaUnits;

  bool operator==(const ViewTexts&) const = default;
};

// A view read with the 80-bit arithmetic.
class PlaneView {
 public:
  PlaneView(Extended x0, Extended y0, Extended x1, Extended y1, int width, int height)
      : x0_(x0), y0_(y0), x1_(x1), y1_(y1), width_(width), height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  Extended x0() const { return x0_; }
  Extended y0() const { return y0_; }
  Extended x1() const { return x1_; }
  Extended y1() const { return y1_; }

  // The plane point of pixel column i and pixel row j.
  Extended PlaneX(std::int64_t i) const { return x0_ + (Extended(i) * (x1_ - x0_)) / width_; }
  Extended PlaneY(std::int64_t j) const { return y0_ + (Extended(j) * (y1_ - y0_)) / height_; }
  // The pixel column and row a plane point falls on, as unrounded 80-bit values.
  Extended PixelX(Extended u) const { return ((u - x0_) * width_) / (x1_ - x0_); }
  Extended PixelY(Extended v) const { return ((v - y0_) * height_) / (y1_ - y0_); }

  // 0:0:401:401 at 401 x 401: every picture type then draws exactly as without a view.
  bool IsDefault() const;

 private:
  Extended x0_, y0_, x1_, y1_;
  int width_;
  int height_;
};

struct ViewReading {
  std::optional<PlaneView> view;  // nothing when refused
  std::string error;              // why, for the user
};

// Reads a view. Refused: a text that is not a number (quoted as QuotedInput does), a number
// beyond the 80-bit range, a rectangle of zero or negative width or height, a side outside
// 1 .. 32768 pixels, a rectangle so large that a pixel's point overflows, and one so small that
// two neighbouring pixels, anywhere in the raster, fall on the same 80-bit plane point.
ViewReading ReadView(const ViewTexts& texts);

// The texts of the rectangle (x0, y0) - (x1, y1) at width x height, written exactly (ExactText);
// a corner beyond the 80-bit range gets a text ReadView refuses as too large.
ViewTexts ViewOf(Extended x0, Extended y0, Extended x1, Extended y1, int width, int height);

// The default rectangle magnified `factor` times about (cx, cy): 401 / factor area units wide
// and high. The texts are those of the ViewTexts `cx`, `cy` and `factor` refused as not numbers
// or a factor that is not positive.
struct ZoomTexts {
  std::string cx, cy, factor;
};
std::optional<ViewTexts> ZoomedView(const ZoomTexts& zoom, int width, int height,
                                    std::string* error);

// "X0:Y0:X1:Y1" split at its colons into the rectangle's texts of `view`; false when there are
// not exactly four parts. Blanks before a number are dropped, as the parameter boxes pass over
// them, so that the texts never hold a blank (a record separates its items with blanks).
bool SplitRectangle(std::string_view text, ViewTexts& view);

// The view's rectangle as SplitRectangle reads it: "X0:Y0:X1:Y1".
std::string RectangleText(const ViewTexts& view);
// The view as a record writes it: "X0:Y0:X1:Y1:WxH".
std::string ViewText(const ViewTexts& view);
// Reads ViewText's form back; nothing when it is not of that form (numbers are checked by
// ReadView).
std::optional<ViewTexts> ParseViewText(std::string_view text);

}  // namespace curvarium
