// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>

#include "core/real6.h"
#include "core/rounding.h"
#include "generators/driver.h"
#include "generators/generators.h"

namespace curvarium {

namespace {

// Both maps shrink by 1/sqrt(2); A turns by 135 degrees, B by 45. The factors and offsets are
// exact single-precision values, so they are exact in 80 bits too.
constexpr Extended kHalf = 0.5_x;
constexpr Extended kOffsetAX = 416.5_x;
constexpr Extended kOffsetAY = 102;
constexpr Extended kOffsetBX = 289;
constexpr Extended kOffsetBY = 93.5_x;

// A draw below this out of 100 picks map A.
constexpr std::int32_t kDraws = 100;
constexpr std::int32_t kMapALimit = 50;

// Plane X goes to area x by subtracting 80, plane Y (growing upwards) to area y from 350.
constexpr std::int32_t kAreaXShift = 80;
constexpr std::int32_t kAreaYBase = 350;

}  // namespace

void DrawDragonCurve(ProgramState& state) {
  const std::int32_t n = state.params.ParamN;
  DrawingTarget& target = *state.target;
  state.random.Reseed();
  Real6 x;
  Real6 y;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t r = state.random.Random(kDraws);
    Real6 x_next;
    Real6 y_next;
    if (r < kMapALimit) {
      x_next = Real6((x * -kHalf - y * kHalf) + kOffsetAX);
      y_next = Real6((x * kHalf - y * kHalf) + kOffsetAY);
    } else {
      x_next = Real6((x * kHalf - y * kHalf) + kOffsetBX);
      y_next = Real6((y * kHalf + x * kHalf) - kOffsetBY);
    }
    const Colour colour = state.PickColor(i, n);
    const std::int64_t py = kAreaYBase - std::int64_t{Round(y_next)};
    const std::int64_t px = std::int64_t{Round(x_next)} - kAreaXShift;
    target.PlotPoint({px, py, x_next - kAreaXShift, kAreaYBase - y_next}, colour);
    x = x_next;
    y = y_next;
  }
  FinishGeneration(state);
}

}  // namespace curvarium
