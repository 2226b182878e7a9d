// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/colours.h"

namespace curvarium {

// Told of every pen line drawn on a surface, for recording drawings (tests, vector export).
// A surface without an observer pays one pointer test per line and nothing per pixel.
class LineObserver {
 public:
  virtual ~LineObserver() = default;
  // A line from (x0, y0) to (x1, y1) in client pixels, the end pixel left out, in `colour`.
  virtual void OnLine(int x0, int y0, int x1, int y1, Colour colour) = 0;
};

}  // namespace curvarium
