// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/hopalong.h"

#include <cmath>
#include <cstdint>

#include "core/real6.h"
#include "core/rounding.h"
#include "generators/driver.h"
#include "generators/generators.h"
#include "generators/hopalong_filtered.h"

namespace curvarium {

namespace {

// The plane's origin lies on area point (200, 200).
constexpr std::int32_t kCentre = 200;

}  // namespace

std::int32_t SignOf(Real6 v) {
  if (v < 0) return -1;
  if (v > 0) return 1;
  return 0;
}

// The orbit of x' = y - sign(x) * sqrt(|b * x + c|), y' = a - x from the origin, N points,
// each scaled by M and plotted around the centre of the area. Only the new point is stored
// (as Real6); every intermediate keeps the 80-bit format.
void DrawHopalong(ProgramState& state) {
  const Real6 a = state.params.ParamA;
  const Real6 b = state.params.ParamB;
  const Real6 c = state.params.ParamC;
  const Real6 m = state.params.ParamM;
  const std::int32_t n = state.params.ParamN;
  DrawingTarget& target = *state.target;
  const bool unrounded = target.MapsUnroundedPoints();

  Real6 x;
  Real6 y;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t s = SignOf(x);
    Extended t = b * x;
    t = c + t;
    t = Abs(t);
    t = Sqrt(t);
    t = Extended(s) * t;
    const Real6 x_next(y - t);
    const Real6 y_next(a - x);
    x = x_next;
    y = y_next;

    const Colour colour = state.PickColor(i, n);
    const std::int64_t py = std::int64_t{RoundProduct(m, y)} + kCentre;
    const std::int64_t px = std::int64_t{RoundProduct(m, x)} + kCentre;
    // The unrounded point only for a target that maps it.
    if (unrounded) {
      target.PlotPoint({px, py, m * x + kCentre, m * y + kCentre}, colour);
    } else {
      target.PlotPoint({px, py, Extended(), Extended()}, colour);
    }
  }
  FinishGeneration(state);
}

}  // namespace curvarium
