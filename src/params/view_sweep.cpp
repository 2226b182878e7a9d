// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/view_sweep.h"

#include <limits>

#include "params/number_conversion.h"

namespace curvarium {

namespace {

Extended Power(Extended base, int exponent) {
  Extended result = 1;
  while (exponent > 0) {
    if ((exponent & 1) != 0) result *= base;
    base *= base;
    exponent >>= 1;
  }
  return result;
}

Extended ValueOf(const std::string& text) {
  return ConvertReal(text).value;
}

}  // namespace

Extended RootOf(Extended value, int m) {
  Extended low = value < 1 ? value : Extended(1);
  Extended high = value < 1 ? Extended(1) : value;
  // Each halving keeps the root between low and high; they meet within the 64-bit precision.
  for (int step = 0; step < 16500; ++step) {
    const Extended middle = low + (high - low) / 2;
    if (middle == low || middle == high) break;
    if (Power(middle, m) <= value) {
      low = middle;
    } else {
      high = middle;
    }
  }
  // The ends of the first interval are never tried in the loop.
  return Power(high, m) <= value ? high : low;
}

ViewSweep::Axis::Axis(Extended from_edge, Extended from_far, Extended to_edge, Extended to_far,
                      int frames)
    : from_edge(from_edge), edge_distance(to_edge - from_edge), from_side(from_far - from_edge) {
  const Extended factor =
      frames > 1 ? RootOf((to_far - to_edge) / from_side, frames - 1) : Extended(1);
  powers.reserve(frames);
  covered.reserve(frames);
  Extended power = 1;
  Extended sum = 0;
  for (int k = 0; k < frames; ++k) {
    powers.push_back(power);
    covered.push_back(sum);
    sum += power;
    power *= factor;
  }
}

Extended ViewSweep::Axis::Edge(int frame) const {
  if (covered.back() == 0) return from_edge;
  const Extended moved = edge_distance * covered[frame];
  // Edges near the ends of the range: the product overflows where the share does not.
  if (!(Abs(moved) <= std::numeric_limits<Extended>::max())) {
    return from_edge + edge_distance * (covered[frame] / covered.back());
  }
  return from_edge + moved / covered.back();
}

ViewSweep::ViewSweep(const ViewTexts& from, const ViewTexts& to, int frames)
    : from_(from),
      to_(to),
      frames_(frames),
      x_(ValueOf(from.x0), ValueOf(from.x1), ValueOf(to.x0), ValueOf(to.x1), frames),
      y_(ValueOf(from.y0), ValueOf(from.y1), ValueOf(to.y0), ValueOf(to.y1), frames) {
  to_.width = from.width;
  to_.height = from.height;
}

ViewTexts ViewSweep::Frame(int frame) const {
  if (frame == 0) return from_;
  if (frame == frames_ - 1) return to_;
  const Extended x0 = x_.Edge(frame);
  const Extended y0 = y_.Edge(frame);
  return ViewOf(x0, y0, x0 + x_.Side(frame), y0 + y_.Side(frame), from_.width, from_.height);
}

}  // namespace curvarium
