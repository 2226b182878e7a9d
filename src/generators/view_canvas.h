// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/extended.h"
#include "drawing/client_surface.h"
#include "drawing/drawing_target.h"
#include "params/view.h"

namespace curvarium {

// Where generators draw when the area is seen through a view other than the default: the rows
// first_row .. first_row + surface.height() - 1 of the view's raster. Every generator decides
// by the whole raster what it draws (which points a polyline skips, which grid points exist)
// and only the pixels are clipped to the rows, so drawing a raster in bands of rows gives the
// same pixels as drawing it whole. As a drawing target it takes every point unrounded and maps
// it to the raster.
class ViewCanvas : public DrawingTarget {
 public:
  // A white band of `rows` rows from `first_row`.
  ViewCanvas(const PlaneView& view, int first_row, int rows);
  // The whole raster.
  explicit ViewCanvas(const PlaneView& view) : ViewCanvas(view, 0, view.height()) {}

  const PlaneView& view() const { return view_; }
  int first_row() const { return first_row_; }
  int rows() const { return surface_.height(); }
  const ClientSurface& surface() const { return surface_; }
  ClientSurface& surface() { return surface_; }

  // The raster pixel nearest to the plane point (u, v), clamped far outside the raster where
  // it lies farther than a 32-bit pixel number reaches.
  struct Pixel {
    std::int32_t x;
    std::int32_t y;
  };
  Pixel PixelOf(Extended u, Extended v) const;
  bool InRaster(Pixel pixel) const {
    return static_cast<std::uint32_t>(pixel.x) < static_cast<std::uint32_t>(view_.width()) &&
           static_cast<std::uint32_t>(pixel.y) < static_cast<std::uint32_t>(view_.height());
  }

  // The point pictures' plot: the pixel of (u, v) takes the colour when it is on the raster.
  void PlotPoint(Extended u, Extended v, Colour colour);
  void SetPixel(int x, int y, Colour colour) override {
    surface_.SetPixel(x, y - first_row_, colour);
    CountCall();
  }
  // The pen as the surface's: MoveTo then LineTo draws every pixel up to, but not including,
  // the end pixel, with the line rule of the area.
  void MoveTo(Pixel pixel) { surface_.MoveTo(pixel.x, pixel.y - first_row_); }
  void LineTo(Pixel pixel) { surface_.LineTo(pixel.x, pixel.y - first_row_); }
  // The segment from plane point (u1, v1) to (u2, v2), its end pixel left out. An end beyond
  // the reach of pixel numbers is first moved along the segment to the edge of that reach.
  void DrawSegment(Extended u1, Extended v1, Extended u2, Extended v2);

  void PlotPoint(const AreaPoint& point, Colour colour) override {
    PlotPoint(point.u, point.v, colour);
    CountCall();
  }
  bool MapsUnroundedPoints() const override { return true; }
  void SetPenColour(Colour colour) override { surface_.set_pen_colour(colour); }
  void DrawSegment(const AreaPoint& from, const AreaPoint& to) override {
    DrawSegment(from.u, from.v, to.u, to.v);
    CountCall();
  }
  void MoveToIfOn(const AreaPoint& point) override;
  void LineToIfOn(const AreaPoint& point) override;
  void MovePen(const AreaPoint& point) override { MoveTo(PixelOf(point.u, point.v)); }
  RasterRows Raster() const override {
    return {view_.width(), view_.height(), first_row_, surface_.height()};
  }
  Extended PlaneX(int x) const override { return view_.PlaneX(x); }
  Extended PlaneY(int y) const override { return view_.PlaneY(y); }
  // As on the area, the pen is left where the clearing of the area leaves it.
  void Clear() override;

 private:
  PlaneView view_;
  int first_row_;
  ClientSurface surface_;
};

}  // namespace curvarium
