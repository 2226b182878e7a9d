// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "drawing/colours.h"

namespace curvarium {

// Told of every point plotted into the drawing area, for recording drawings (vector export).
// An area without an observer pays one pointer test per plotted point.
class PointObserver {
 public:
  virtual ~PointObserver() = default;
  // Area point (x, y), 0 to 400 on both axes, plotted in `colour`.
  virtual void OnPoint(std::int32_t x, std::int32_t y, Colour colour) = 0;
};

}  // namespace curvarium
