// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/client_surface.h"
#include "drawing/point_observer.h"

namespace curvarium {

// The 401 x 401 drawing area at client pixels 10..410 and its backing store AreaPixels.
class DrawingArea {
 public:
  static constexpr int kSize = 401;
  static constexpr int kOffset = 10;  // area point (x, y) is client pixel (x + 10, y + 10)

  explicit DrawingArea(ClientSurface& surface);

  ClientSurface& surface() { return surface_; }
  const ClientSurface& surface() const { return surface_; }

  // Column-major: index x * 401 + y.
  std::vector<Colour>& AreaPixels() { return area_pixels_; }
  const std::vector<Colour>& AreaPixels() const { return area_pixels_; }
  bool SkipRestoreOnce() const { return skip_restore_once_; }

  void PlotPoint(std::int32_t x, std::int32_t y, Colour colour) {
    if (static_cast<std::uint32_t>(x) <= 400u && static_cast<std::uint32_t>(y) <= 400u) {
      surface_.SetPixel(x + kOffset, y + kOffset, colour);
      area_pixels_[static_cast<std::size_t>(x) * kSize + static_cast<std::size_t>(y)] = colour;
      if (point_observer_) point_observer_->OnPoint(x, y, colour);
    }
  }

  // Null by default; the observer is not owned and must outlive its use.
  void set_point_observer(PointObserver* observer) { point_observer_ = observer; }

  // Pen line in area coordinates, unclipped and unrecorded; the end pixel is left out.
  void DrawSegment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

  // Copies the area as the surface shows it into AreaPixels.
  void CaptureArea();
  // Paints AreaPixels back, except on the very first call, which only clears SkipRestoreOnce.
  void RestoreArea();
  // Whitens the area column by column with the pen; leaves the pen white at (410, 411).
  void ClearArea();
  // Fills AreaPixels with white (the start-up state).
  void WhitenStore();
  // The grey frame one pixel outside the area, drawn with the pen.
  void DrawFrame();

  // The area pixel (x, y) as displayed.
  Colour ShownPixel(int x, int y) const { return surface_.GetPixel(x + kOffset, y + kOffset); }

 private:
  ClientSurface& surface_;
  std::vector<Colour> area_pixels_;
  bool skip_restore_once_ = true;
  PointObserver* point_observer_ = nullptr;
};

}  // namespace curvarium
