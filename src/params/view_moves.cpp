// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/view_moves.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace curvarium {

namespace {

// The plane point at a fractional pixel position.
Extended PlaneAtX(const PlaneView& view, Extended i) {
  return view.x0() + (i * (view.x1() - view.x0())) / view.width();
}
Extended PlaneAtY(const PlaneView& view, Extended j) {
  return view.y0() + (j * (view.y1() - view.y0())) / view.height();
}

// The rectangle of a move, its texts exact. Where the corners of an axis have met (a zoom
// beyond what the arithmetic resolves), the far one is moved to the next values up, so that
// ReadView refuses the view as too deep rather than as having no width.
ViewTexts MovedView(Extended x0, Extended y0, Extended x1, Extended y1, const PlaneView& view) {
  const auto apart = [](Extended near, Extended far) {
    if (near < far || !(Abs(near) <= std::numeric_limits<Extended>::max())) return far;
    return near + Abs(near) * 0x1p-63_x + std::numeric_limits<Extended>::denorm_min();
  };
  return ViewOf(x0, y0, apart(x0, x1), apart(y0, y1), view.width(), view.height());
}

}  // namespace

ViewTexts ZoomedToPixels(const PlaneView& view, int x0, int y0, int x1, int y1) {
  const int side = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
  const Extended half = Extended(side) / Extended(2);
  const Extended cx = Extended(x0 + x1) / Extended(2);
  const Extended cy = Extended(y0 + y1) / Extended(2);
  return MovedView(PlaneAtX(view, cx - half), PlaneAtY(view, cy - half), PlaneAtX(view, cx + half),
                   PlaneAtY(view, cy + half), view);
}

ViewTexts ZoomedAbout(const PlaneView& view, int x, int y, Extended factor) {
  const Extended u = view.PlaneX(x);
  const Extended v = view.PlaneY(y);
  return MovedView(u - (u - view.x0()) / factor, v - (v - view.y0()) / factor,
                   u + (view.x1() - u) / factor, v + (view.y1() - v) / factor, view);
}

ViewTexts ZoomedByWheel(const PlaneView& view, int x, int y, int steps) {
  Extended factor = 1;
  const int notches = std::min(std::abs(steps), kMostWheelNotches);
  for (int i = 0; i < notches; ++i) {
    factor = steps > 0 ? factor * Extended(5) / Extended(4) : factor * Extended(4) / Extended(5);
  }
  return ZoomedAbout(view, x, y, factor);
}

ViewTexts ZoomedOut(const PlaneView& view) {
  return ZoomedAbout(view, view.width() / 2, view.height() / 2, Extended(1) / Extended(2));
}

ViewTexts Panned(const PlaneView& view, int dx, int dy) {
  return MovedView(PlaneAtX(view, Extended(-dx)), PlaneAtY(view, Extended(-dy)),
                   PlaneAtX(view, Extended(view.width() - dx)),
                   PlaneAtY(view, Extended(view.height() - dy)), view);
}

}  // namespace curvarium
