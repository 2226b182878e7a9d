// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

#include "drawing/line_observer.h"
#include "drawing/point_observer.h"
#include "generators/program_state.h"

namespace curvarium {

// Watches the points and lines drawn on a program's area and calls `tick` after every
// `interval` of them, so that a front end can show a picture growing while it is drawn. The
// caller decides from the clock whether a tick is worth showing; counting costs one increment
// per point or line. Observers already watching the area (an SVG recorder) are still told of
// every point and line, and are watching again when this one goes.
class DrawingProgress : public PointObserver, public LineObserver {
 public:
  DrawingProgress(ProgramState& state, std::function<void()> tick, std::uint32_t interval);
  ~DrawingProgress() override;
  DrawingProgress(const DrawingProgress&) = delete;
  DrawingProgress& operator=(const DrawingProgress&) = delete;

  void OnPoint(std::int32_t x, std::int32_t y, Colour colour) override;
  void OnLine(int x0, int y0, int x1, int y1, Colour colour) override;

 private:
  void Count();

  ProgramState& state_;
  std::function<void()> tick_;
  std::uint32_t interval_;
  std::uint32_t count_ = 0;
  PointObserver* next_point_observer_;
  LineObserver* next_line_observer_;
};

}  // namespace curvarium
