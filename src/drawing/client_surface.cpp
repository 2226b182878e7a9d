// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/client_surface.h"

#include <algorithm>
#include <cstdlib>

namespace curvarium {

ClientSurface::ClientSurface(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, kWhite) {}

void ClientSurface::Fill(Colour colour) {
  std::fill(pixels_.begin(), pixels_.end(), colour);
}

namespace {

// floor(numerator / divisor) and its remainder for numerator = 2 * first * minor + major - 1,
// in 64 bits where that fits (every line that starts within reach of the surface) and in 128
// bits otherwise, which 32-bit targets compute by a call.
struct Quotient {
  long long quotient;
  long long remainder;
};
Quotient OffsetAt(long long first, long long minor, long long major) {
  const long long divisor = 2 * major;
  long long product = 0;
  long long numerator = 0;
  if (!__builtin_mul_overflow(2 * first, minor, &product) &&
      !__builtin_add_overflow(product, major - 1, &numerator)) {
    return {numerator / divisor, numerator % divisor};
  }
  const __int128 wide = __int128{2} * first * minor + major - 1;
  return {static_cast<long long>(wide / divisor), static_cast<long long>(wide % divisor)};
}

}  // namespace

// Bresenham stepping along the major axis (x when |dx| >= |dy|). Step i of the major axis sits
// at minor offset round(i * minor / major), an exact half staying on the start side: that is
// floor((2 * i * minor + major - 1) / (2 * major)). Starting from that closed form at the first
// step inside the surface lets the loop start and stop at the surface's edges, so far-away end
// points cost nothing.
//
// The loop walks a pixel index by the major axis's stride each step and by the minor axis's
// stride when the offset grows; only the minor coordinate needs a test, since the major one is
// clipped already. A line's minor coordinate moves one way only, so once it has left the
// surface no later step comes back and the loop ends.
// Starts on a cache line, so that the placement of its pixel walk, on which a long line's speed
// depends by a tenth, does not move with unrelated code before it.
[[gnu::aligned(64)]] void ClientSurface::LineTo(int x, int y) {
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
  const long long twice_minor = 2 * minor;
  const auto [offset, first_remainder] = OffsetAt(first, minor, major);
  long long remainder = first_remainder;
  const long long minor_step = x_major ? sy : sx;
  const long long minor_extent = x_major ? height_ : width_;
  long long minor_at = (x_major ? y0 : x0) + minor_step * offset;
  const long long major_at = start + step * first;
  const long long width = width_;
  const long long major_stride = x_major ? step : step * width;
  const long long minor_stride = x_major ? minor_step * width : minor_step;
  long long index = x_major ? minor_at * width + major_at : major_at * width + minor_at;
  const bool inside_at_first =
      static_cast<unsigned long long>(minor_at) < static_cast<unsigned long long>(minor_extent);
  if (minor == 0 && !inside_at_first) return;
  Colour* const pixels = pixels_.data();
  const Colour colour = pen_colour_;
  bool entered = false;
  for (long long i = first; i <= last; ++i) {
    if (static_cast<unsigned long long>(minor_at) < static_cast<unsigned long long>(minor_extent)) {
      pixels[index] = colour;
      entered = true;
    } else if (entered) {
      return;
    }
    index += major_stride;
    remainder += twice_minor;
    if (remainder >= twice_major) {
      remainder -= twice_major;
      minor_at += minor_step;
      index += minor_stride;
    }
  }
}

}  // namespace curvarium
