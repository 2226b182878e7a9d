// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/colours.h"
#include "drawing/line_observer.h"

namespace curvarium {

// The main window's client area as an off-screen pixel buffer: the window shows it, files are
// written from it. It carries the shared pen (colour and position) that generators draw with.
class ClientSurface {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 420;

  ClientSurface(int width = kWidth, int height = kHeight);

  int width() const { return width_; }
  int height() const { return height_; }

  // Pixels outside the surface are clipped: setting does nothing, getting reads white.
  void SetPixel(int x, int y, Colour colour) {
    if (Contains(x, y)) pixels_[Index(x, y)] = colour;
  }
  Colour GetPixel(int x, int y) const { return Contains(x, y) ? pixels_[Index(x, y)] : kWhite; }
  bool Contains(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height_);
  }

  void Fill(Colour colour);

  Colour pen_colour() const { return pen_colour_; }
  void set_pen_colour(Colour colour) { pen_colour_ = colour; }
  int pen_x() const { return pen_x_; }
  int pen_y() const { return pen_y_; }

  void MoveTo(int x, int y) {
    pen_x_ = x;
    pen_y_ = y;
  }
  // Paints every pixel from the pen position up to, but not including, (x, y) in the pen
  // colour, then leaves the pen at (x, y).
  void LineTo(int x, int y);

  // Null by default; the observer is not owned and must outlive its use.
  void set_line_observer(LineObserver* observer) { line_observer_ = observer; }
  LineObserver* line_observer() const { return line_observer_; }

  // Row-major pixels, index y * width + x.
  const std::vector<Colour>& pixels() const { return pixels_; }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_;
  int height_;
  std::vector<Colour> pixels_;
  Colour pen_colour_ = kBlack;
  int pen_x_ = 0;
  int pen_y_ = 0;
  LineObserver* line_observer_ = nullptr;
};

}  // namespace curvarium
