// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/client_surface.h"
#include "drawing/drawing_target.h"
#include "drawing/point_observer.h"

namespace curvarium {

// The 401 x 401 drawing area at client pixels 10..410 and its backing store AreaPixels. As a
// drawing target it takes every point's area pixel; its raster is the area itself.
class DrawingArea : public DrawingTarget {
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
  PointObserver* point_observer() const { return point_observer_; }

  // Pen line in area coordinates, unclipped and unrecorded; the end pixel is left out.
  void DrawSegment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

  // The client coordinate of an area coordinate, held within the 32-bit range, since lines
  // reach far outside the area and must not wrap.
  static int ClientOf(std::int64_t area);
  static bool OnArea(const AreaPoint& point) {
    return static_cast<std::uint64_t>(point.x) <= 400u &&
           static_cast<std::uint64_t>(point.y) <= 400u;
  }

  void PlotPoint(const AreaPoint& point, Colour colour) override {
    if (PollDue()) [[unlikely]] {
      PollThenPlotPoint(point, colour);
      return;
    }
    if (OnArea(point)) {
      PlotPoint(static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y), colour);
    }
  }
  void SetPenColour(Colour colour) override { surface_.set_pen_colour(colour); }
  void DrawSegment(const AreaPoint& from, const AreaPoint& to) override;
  void MoveToIfOn(const AreaPoint& point) override;
  void LineToIfOn(const AreaPoint& point) override;
  void MovePen(const AreaPoint& point) override;
  RasterRows Raster() const override { return {kSize, kSize, 0, kSize}; }
  Extended PlaneX(int x) const override { return Extended(x); }
  Extended PlaneY(int y) const override { return Extended(y); }
  void SetPixel(int x, int y, Colour colour) override {
    PlotPoint(x, y, colour);
    CountCall();
  }
  void Clear() override { ClearArea(); }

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
  // The plot of a call that polls first, out of line, so that the common path above does
  // nothing else after counting and needs no stack frame of its own.
  void PollThenPlotPoint(const AreaPoint& point, Colour colour);

  ClientSurface& surface_;
  std::vector<Colour> area_pixels_;
  bool skip_restore_once_ = true;
  PointObserver* point_observer_ = nullptr;
};

}  // namespace curvarium
