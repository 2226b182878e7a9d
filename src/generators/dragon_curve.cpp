// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>

#include "core/real6.h"
#include "core/rounding.h"
#include "generators/dragon_curve_orbit.h"
#include "generators/driver.h"
#include "generators/generators.h"

namespace curvarium {

namespace {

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
  const bool unrounded = target.MapsUnroundedPoints();
  DragonCurveOrbit orbit;
  for (std::int32_t i = 0; i < n; ++i) {
    orbit.Step(state.random.Random(kDraws) < kMapALimit);
    const Colour colour = state.PickColor(i, n);
    const std::int64_t py = kAreaYBase - std::int64_t{orbit.RoundedY()};
    const std::int64_t px = std::int64_t{orbit.RoundedX()} - kAreaXShift;
    // The unrounded point only for a target that maps it.
    if (unrounded) {
      target.PlotPoint({px, py, orbit.x() - kAreaXShift, kAreaYBase - orbit.y()}, colour);
    } else {
      target.PlotPoint({px, py, Extended(), Extended()}, colour);
    }
  }
  FinishGeneration(state);
}

}  // namespace curvarium
