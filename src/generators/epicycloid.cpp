// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/epicycloid.h"

#include <cstdint>

#include "core/real6.h"
#include "core/rounding.h"
#include "core/trig.h"
#include "generators/driver.h"
#include "generators/generators.h"
#include "generators/roulette_filtered.h"

namespace curvarium {

namespace {

using roulette::kAngleStep;
using roulette::kCentre;
using roulette::kScaleRadius;

// A scaled point in area units; 64 bits, since a hypocycloid's point can lie near the end of
// the 32-bit range before the centre is added.
AreaPoint ToArea(const CurvePoint& point) {
  return {std::int64_t{Round(point.x)} + kCentre, std::int64_t{Round(point.y)} + kCentre,
          point.exact_x + kCentre, point.exact_y + kCentre};
}

}  // namespace

RouletteCircles CirclesOf(const ParameterSet& params, RollingSide side) {
  const Real6 b = side == RollingSide::kInside ? Real6(-params.ParamB) : params.ParamB;
  return {params.ParamA, b, params.ParamC};
}

// A negative b turns the epicycloid into the hypotrochoid, whose divisor takes the other rows
// of the table: a * c with the pen on or outside the rolling circle, a inside it.
CurvePoint RoulettePoint(const RouletteCircles& circles, Real6 t) {
  const Real6 a = circles.a;
  const Real6 b = circles.b;
  const Real6 c = circles.c;
  const auto [sin_t, cos_t] = SineAndCosine(t);
  const auto [sin_kt, cos_kt] = SineAndCosine(((a + b) / b) * t);
  CurvePoint point;
  point.x = Real6((a + b) * cos_t - (c * b) * cos_kt);
  point.y = Real6((a + b) * sin_t - (c * b) * sin_kt);

  Extended divisor;
  if (b > 0) {
    divisor = (a + b) + c * b;
  } else if (c >= Extended(1)) {
    divisor = a * c;
  } else {
    divisor = a;
  }
  point.exact_x = kScaleRadius * point.x / divisor;
  point.exact_y = kScaleRadius * point.y / divisor;
  point.x = Real6(Trunc(point.exact_x));
  point.y = Real6(Trunc(point.exact_y));
  return point;
}

// One connected path drawn with the pen: a point off the target is skipped, still advancing the
// angle and using up its colour, and the next point on it is joined to the last one drawn.
void DrawExactRoulette(ProgramState& state, RollingSide side) {
  const ParameterSet& params = state.params;
  const RouletteCircles circles = CirclesOf(params, side);
  DrawingTarget& target = *state.target;

  Real6 t;
  target.MoveToIfOn(ToArea(RoulettePoint(circles, t)));

  const Real6 d = params.ParamD;
  const std::int32_t N = params.ParamN;
  for (std::int32_t i = 0; i < N; ++i) {
    const std::int32_t steps = Trunc(d);
    for (std::int32_t j = 0; j < steps; ++j) {
      target.SetPenColour(state.PickColor(Trunc(d * i + j), Trunc(d * N)));
      t = Real6(t + kAngleStep / d);
      target.LineToIfOn(ToArea(RoulettePoint(circles, t)));
    }
  }
  FinishGeneration(state);
}

// The software arithmetic decides the roulette's stores and truncations in double where a
// proven bound allows it (roulette_filtered.h); the same points either way.
void DrawRoulette(ProgramState& state, RollingSide side) {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
  DrawFilteredRoulette(state, side);
#else
  DrawExactRoulette(state, side);
#endif
}

void DrawEpicycloid(ProgramState& state) {
  DrawRoulette(state, RollingSide::kOutside);
}

void DrawHypocycloid(ProgramState& state) {
  DrawRoulette(state, RollingSide::kInside);
}

}  // namespace curvarium
