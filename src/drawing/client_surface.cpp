// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/client_surface.h"

#include <algorithm>
#include <cstdlib>

namespace curvarium {

ClientSurface::ClientSurface(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, kWhite) {}

void ClientSurface::Fill(Colour colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

// Bresenham stepping along the major axis (x when |dx| >= |dy|). Step i of the major axis sits
// at minor offset round(i * minor / major), an exact half staying on the start side: that is
// floor((2 * i * minor + major - 1) / (2 * major)). Starting from that closed form at the first
// step inside the surface lets the loop start and stop at the surface's edges, so far-away end
// points cost nothing.
void ClientSurface::LineTo(int x, int y) {
  if (line_observer_) line_observer_->OnLine(pen_x_, pen_y_, x, y, pen_colour_);
  const long long x0 = pen_x_;
  const long long y0 = pen_y_;
  pen_x_ = x;
  pen_y_ = y;
  const long long dx = std::llabs(x - x0);
  const long long dy = std::llabs(y - y0);
  const long long sx = x >= x0 ? 1 : -1;
  const long long sy = y >= y0 ? 1 : -1;
  const bool x_major = dx >= dy;
  const long long major = x_major ? dx : dy;
  const long long minor = x_major ? dy : dx;
  if (major == 0) return;

  // Clip the major steps to the surface's extent on the major axis.
  const long long start = x_major ? x0 : y0;
  const long long step = x_major ? sx : sy;
  const long long extent = x_major ? width_ : height_;
  long long first = 0;
  long long last = major - 1;
  if (step > 0) {
    first = std::max(first, -start);
    last = std::min(last, extent - 1 - start);
  } else {
    first = std::max(first, start - (extent - 1));
    last = std::min(last, start);
  }
  if (first > last) return;
  // The minor offset of the first visible step from the closed form, then a running remainder.
  const long long twice_major = 2 * major;
  const __int128 numerator = __int128{2} * first * minor + major - 1;
  long long offset = static_cast<long long>(numerator / twice_major);
  long long remainder = static_cast<long long>(numerator % twice_major);
  for (long long i = first; i <= last; ++i) {
    const long long px = x_major ? x0 + sx * i : x0 + sx * offset;
    const long long py = x_major ? y0 + sy * offset : y0 + sy * i;
    SetPixel(static_cast<int>(px), static_cast<int>(py), pen_colour_);
    remainder += 2 * minor;
    if (remainder >= twice_major) {
      remainder -= twice_major;
      ++offset;
    }
  }
}

}  // namespace curvarium
