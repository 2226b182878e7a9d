// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/drawing_area.h"

#include <algorithm>

namespace curvarium {

DrawingArea::DrawingArea(ClientSurface& surface)
    : surface_(surface), area_pixels_(static_cast<std::size_t>(kSize) * kSize, kWhite) {}

int DrawingArea::ClientOf(std::int64_t area) {
  return static_cast<int>(std::clamp<std::int64_t>(area + kOffset, INT32_MIN, INT32_MAX));
}

void DrawingArea::DrawSegment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  surface_.MoveTo(ClientOf(x1), ClientOf(y1));
  surface_.LineTo(ClientOf(x2), ClientOf(y2));
}

void DrawingArea::PollThenPlotPoint(const AreaPoint& point, Colour colour) {
  Poll();
  if (OnArea(point)) {
    PlotPoint(static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y), colour);
  }
}

void DrawingArea::DrawSegment(const AreaPoint& from, const AreaPoint& to) {
  surface_.MoveTo(ClientOf(from.x), ClientOf(from.y));
  surface_.LineTo(ClientOf(to.x), ClientOf(to.y));
  CountCall();
}

void DrawingArea::MoveToIfOn(const AreaPoint& point) {
  if (OnArea(point)) {
    surface_.MoveTo(static_cast<int>(point.x + kOffset), static_cast<int>(point.y + kOffset));
  }
  CountCall();
}

void DrawingArea::LineToIfOn(const AreaPoint& point) {
  if (OnArea(point)) {
    surface_.LineTo(static_cast<int>(point.x + kOffset), static_cast<int>(point.y + kOffset));
  }
  CountCall();
}

void DrawingArea::MovePen(const AreaPoint& point) {
  surface_.MoveTo(static_cast<int>(point.x + kOffset), static_cast<int>(point.y + kOffset));
}

void DrawingArea::CaptureArea() {
  for (int x = 0; x < kSize; ++x) {
    for (int y = 0; y < kSize; ++y) {
      area_pixels_[static_cast<std::size_t>(x) * kSize + y] = ShownPixel(x, y);
    }
  }
}

void DrawingArea::RestoreArea() {
  if (!skip_restore_once_) {
    for (int x = 0; x < kSize; ++x) {
      for (int y = 0; y < kSize; ++y) {
        surface_.SetPixel(x + kOffset, y + kOffset,
                          area_pixels_[static_cast<std::size_t>(x) * kSize + y]);
      }
    }
  }
  skip_restore_once_ = false;
}

void DrawingArea::ClearArea() {
  surface_.set_pen_colour(kWhite);
  if (surface_.line_observer() != nullptr) {
    for (int x = kOffset; x <= kOffset + kSize - 1; ++x) {
      surface_.MoveTo(x, kOffset);
      surface_.LineTo(x, kOffset + kSize);
    }
    return;
  }
  // Unobserved, the same white lines are painted row by row, which is several times faster,
  // and the pen is left where the last line ends.
  for (int y = kOffset; y <= kOffset + kSize - 1; ++y) {
    for (int x = kOffset; x <= kOffset + kSize - 1; ++x) surface_.SetPixel(x, y, kWhite);
  }
  surface_.MoveTo(kOffset + kSize - 1, kOffset + kSize);
}

void DrawingArea::WhitenStore() {
  std::fill(area_pixels_.begin(), area_pixels_.end(), kWhite);
}

void DrawingArea::DrawFrame() {
  surface_.set_pen_colour(kGrey);
  surface_.MoveTo(9, 9);
  surface_.LineTo(9, 411);
  surface_.LineTo(411, 411);
  surface_.LineTo(411, 9);
  surface_.LineTo(9, 9);
}

}  // namespace curvarium
