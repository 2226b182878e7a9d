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
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
// The software arithmetic decides each step and each plot rounding in double
// (hopalong_filtered.h), the orbit held as the doubles of its Real6 values, and takes the
// 80-bit expressions only where the bound does not decide.
void DrawHopalong(ProgramState& state) {
  const Real6 a = state.params.ParamA;
  const Real6 b = state.params.ParamB;
  const Real6 c = state.params.ParamC;
  const Real6 m = state.params.ParamM;
  const double a_value = a.AsDouble();
  const double b_value = b.AsDouble();
  const double c_value = c.AsDouble();
  const double m_value = m.AsDouble();
  const std::int32_t n = state.params.ParamN;
  DrawingTarget& target = *state.target;
  const bool unrounded = target.MapsUnroundedPoints();
  // Exact: the double holds a Real6 value, which its store keeps.
  const auto held = [](double value) { return Real6(Extended::FromDouble(value)); };

  double x = 0;
  double y = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    double x_next;
    double y_next;
    if (!HopalongStepInDouble(a_value, b_value, c_value, x, y, x_next, y_next)) [[unlikely]] {
      const HopalongPoint next = HopalongStep(a, b, c, {held(x), held(y)});
      x_next = next.x.AsDouble();
      y_next = next.y.AsDouble();
    }
    x = x_next;
    y = y_next;

    const Colour colour = state.PickColor(i, n);
    std::int32_t rounded_y;
    if (!RoundProductInDouble(m_value, y, rounded_y)) [[unlikely]]
      rounded_y = Round(m * held(y));
    std::int32_t rounded_x;
    if (!RoundProductInDouble(m_value, x, rounded_x)) [[unlikely]]
      rounded_x = Round(m * held(x));
    const std::int64_t py = std::int64_t{rounded_y} + kCentre;
    const std::int64_t px = std::int64_t{rounded_x} + kCentre;
    // The unrounded point only for a target that maps it.
    if (unrounded) {
      target.PlotPoint({px, py, m * held(x) + kCentre, m * held(y) + kCentre}, colour);
    } else {
      target.PlotPoint({px, py, Extended(), Extended()}, colour);
    }
  }
  FinishGeneration(state);
}
#else
void DrawHopalong(ProgramState& state) {
  const Real6 a = state.params.ParamA;
  const Real6 b = state.params.ParamB;
  const Real6 c = state.params.ParamC;
  const Real6 m = state.params.ParamM;
  const std::int32_t n = state.params.ParamN;
  DrawingTarget& target = *state.target;
  const bool unrounded = target.MapsUnroundedPoints();

  HopalongPoint point;
  for (std::int32_t i = 0; i < n; ++i) {
    point = HopalongStep(a, b, c, point);

    const Colour colour = state.PickColor(i, n);
    const std::int64_t py = std::int64_t{RoundProduct(m, point.y)} + kCentre;
    const std::int64_t px = std::int64_t{RoundProduct(m, point.x)} + kCentre;
    // The unrounded point only for a target that maps it.
    if (unrounded) {
      target.PlotPoint({px, py, m * point.x + kCentre, m * point.y + kCentre}, colour);
    } else {
      target.PlotPoint({px, py, Extended(), Extended()}, colour);
    }
  }
  FinishGeneration(state);
}
#endif

}  // namespace curvarium
