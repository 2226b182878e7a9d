// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/view_canvas.h"

#include <utility>

#include "drawing/drawing_area.h"

namespace curvarium {

namespace {

// Pixel numbers are kept within +-2^30, so that a line's arithmetic never overflows; a raster
// is at most 32768 pixels wide, so such a pixel is far outside it.
const Extended kReach = Extended(1 << 30);

std::int32_t NearestWithin(Extended pixel) {
  if (!(pixel >= -kReach)) return -(1 << 30);
  if (!(pixel <= kReach)) return 1 << 30;
  return *NearestInt32(pixel);
}

// Liang-Barsky: narrows [t0, t1] of the segment p + t * d to where lo <= p + t * d <= hi.
bool ClipAxis(Extended p, Extended d, Extended lo, Extended hi, Extended& t0, Extended& t1) {
  if (d == 0) return p >= lo && p <= hi;
  Extended enter = (lo - p) / d;
  Extended leave = (hi - p) / d;
  if (d < 0) std::swap(enter, leave);
  if (enter > t0) t0 = enter;
  if (leave < t1) t1 = leave;
  return t0 <= t1;
}

}  // namespace

ViewCanvas::ViewCanvas(const PlaneView& view, int first_row, int rows)
    : view_(view), first_row_(first_row), surface_(view.width(), rows) {}

ViewCanvas::Pixel ViewCanvas::PixelOf(Extended u, Extended v) const {
  return {NearestWithin(view_.PixelX(u)), NearestWithin(view_.PixelY(v))};
}

void ViewCanvas::PlotPoint(Extended u, Extended v, Colour colour) {
  const Pixel pixel = PixelOf(u, v);
  if (InRaster(pixel)) surface_.SetPixel(pixel.x, pixel.y - first_row_, colour);
}

void ViewCanvas::MoveToIfOn(const AreaPoint& point) {
  const Pixel pixel = PixelOf(point.u, point.v);
  if (InRaster(pixel)) MoveTo(pixel);
  CountCall();
}

void ViewCanvas::LineToIfOn(const AreaPoint& point) {
  const Pixel pixel = PixelOf(point.u, point.v);
  if (InRaster(pixel)) LineTo(pixel);
  CountCall();
}

void ViewCanvas::Clear() {
  surface_.Fill(kWhite);
  MoveTo(PixelOf(Extended(DrawingArea::kSize - 1), Extended(DrawingArea::kSize)));
}

void ViewCanvas::DrawSegment(Extended u1, Extended v1, Extended u2, Extended v2) {
  Extended x1 = view_.PixelX(u1);
  Extended y1 = view_.PixelY(v1);
  Extended x2 = view_.PixelX(u2);
  Extended y2 = view_.PixelY(v2);
  const auto within = [](Extended p) { return p >= -kReach && p <= kReach; };
  if (!(within(x1) && within(y1) && within(x2) && within(y2))) {
    const Extended dx = x2 - x1;
    const Extended dy = y2 - y1;
    Extended t0 = 0;
    Extended t1 = 1;
    if (!ClipAxis(x1, dx, -kReach, kReach, t0, t1) || !ClipAxis(y1, dy, -kReach, kReach, t0, t1)) {
      return;
    }
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = x1 + t0 * dx;
    y1 = y1 + t0 * dy;
  }
  MoveTo({NearestWithin(x1), NearestWithin(y1)});
  LineTo({NearestWithin(x2), NearestWithin(y2)});
}

}  // namespace curvarium
