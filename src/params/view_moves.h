// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/extended.h"
#include "params/view.h"

namespace curvarium {

// New views made from the one shown by what a person does with the mouse on its pixels; the
// size stays. The results are exact texts, which ReadView may still refuse: too deep a zoom (a
// move that would make the corners meet gives a rectangle of one unit in the last place, which
// ReadView refuses as too deep) or too large a view.

// The square about the middle of the pixel rectangle (x0, y0) - (x1, y1), corners in any order,
// whose side is the rectangle's longer one, so a square view keeps square pixels.
ViewTexts ZoomedToPixels(const PlaneView& view, int x0, int y0, int x1, int y1);

// Magnified `factor` times (below 1: reduced) about pixel (x, y), which keeps its plane point.
ViewTexts ZoomedAbout(const PlaneView& view, int x, int y, Extended factor);

// Turned `steps` notches of a mouse wheel about pixel (x, y): each notch forward magnifies by 5/4,
// each notch back reduces by 4/5. At most kMostWheelNotches count, whatever the wheel reports:
// already that many take the default view beyond what the arithmetic resolves.
inline constexpr int kMostWheelNotches = 10000;
ViewTexts ZoomedByWheel(const PlaneView& view, int x, int y, int steps);

// "Zoom Out": reduced by half about the middle pixel.
ViewTexts ZoomedOut(const PlaneView& view);

// The picture moved by (dx, dy) pixels: the plane point of pixel (x, y) goes to (x + dx, y + dy).
ViewTexts Panned(const PlaneView& view, int dx, int dy);

}  // namespace curvarium
