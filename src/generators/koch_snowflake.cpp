// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/koch_snowflake.h"

#include <cmath>
#include <cstdint>

#include "core/rounding.h"
#include "core/trig.h"
#include "generators/driver.h"
#include "generators/generators.h"

namespace curvarium {

namespace {

// The same angle constant as the roulette curves: a little less than 2 pi.
constexpr Extended kAngleStep = 6.2831852_x;
// The polygon's corners lie on this circle about the centre of the area.
constexpr Extended kCornerRadius = 100;
constexpr std::int32_t kCentre = 200;

// The 80-bit square root of 3: the height of an equilateral triangle is sqrt 3 times half its
// base.
const Extended kSqrt3 = Sqrt(Extended(3));

constexpr Extended kHalf = 0.5_x;

Extended Square(Extended value) {
  return value * value;
}

Extended Distance(Extended x1, Extended y1, Extended x2, Extended y2) {
  return Sqrt(Square(x2 - x1) + Square(y2 - y1));
}

// A point measured from the centre, in area units.
AreaPoint ToArea(Real6 x, Real6 y) {
  return {std::int64_t{Round(x)} + kCentre, std::int64_t{Round(y)} + kCentre, x + kCentre,
          y + kCentre};
}

void Segment(DrawingTarget& target, Real6 x1, Real6 y1, Real6 x2, Real6 y2) {
  target.DrawSegment(ToArea(x1, y1), ToArea(x2, y2));
}

}  // namespace

void KochSegment(ProgramState& state, Real6 X1, Real6 Y1, Real6 X2, Real6 Y2, Real6 depth, Real6 Rx,
                 Real6 Ry) {
  const Real6 c = state.params.ParamC;

  const Real6 L(Distance(X1, Y1, X2, Y2));
  if (L == 0) return;
  const Real6 r(((L - L * c) * kHalf) / L);
  const Real6 Ax(X1 + r * (X2 - X1));
  const Real6 Ay(Y1 + r * (Y2 - Y1));
  const Real6 Bx(X1 + (Extended(1) - r) * (X2 - X1));
  const Real6 By(Y1 + (Extended(1) - r) * (Y2 - Y1));

  DrawingTarget& target = *state.target;
  target.SetPenColour(state.PickColor(Round(depth), state.params.ParamN));
  Segment(target, X1, Y1, Ax, Ay);
  Segment(target, X2, Y2, Bx, By);

  const Real6 Mx(Ax + (Bx - Ax) * kHalf);
  const Real6 My(Ay + (By - Ay) * kHalf);
  const Real6 Dx(Bx - Ax);
  const Real6 Dy(By - Ay);
  const Real6 H(kSqrt3 * Distance(Mx, My, Bx, By));
  if (H == 0) return;

  // The two candidates for the apex lie at distance H from M on the perpendicular to AB; the
  // tent points away from R, so the candidate farther from R wins (the smaller x on a tie).
  const Extended length = Sqrt(Square(Dx) + Square(Dy));
  const Extended ux = -Dy / length;
  const Extended uy = Dx / length;
  const Real6 outer_x(Mx + H * ux);
  const Real6 outer_y(My + H * uy);
  const Real6 inner_x(Mx - H * ux);
  const Real6 inner_y(My - H * uy);
  const Real6 outer_distance(Distance(outer_x, outer_y, Rx, Ry));
  const Real6 inner_distance(Distance(inner_x, inner_y, Rx, Ry));
  bool take_outer = outer_distance > inner_distance;
  if (outer_distance == inner_distance) take_outer = outer_x < inner_x;
  const Real6 Px = take_outer ? outer_x : inner_x;
  const Real6 Py = take_outer ? outer_y : inner_y;

  if (depth > 0) {
    const Real6 below(depth - Extended(1));
    KochSegment(state, Ax, Ay, Px, Py, below, Bx, By);
    KochSegment(state, Px, Py, Bx, By, below, Ax, Ay);
  } else {
    Segment(target, Px, Py, Ax, Ay);
    Segment(target, Px, Py, Bx, By);
  }
}

// A regular polygon of a corners (six corners draw seven) on the circle of radius 100, corner
// 0 to the right and the angle growing clockwise on screen; each side becomes a Koch curve N + 1
// levels of tents deep, pointing away from the centre.
void DrawKochSnowflake(ProgramState& state) {
  ParameterSet& params = state.params;
  if (params.ParamA == Extended(6)) params.ParamA = Real6(Extended(7));
  const std::int32_t n = Round(params.ParamA);
  const Real6 depth(params.ParamN);
  for (std::int32_t i = 0; i < n; ++i) {
    const Real6 theta1((kAngleStep / n) * i);
    const Real6 theta2((kAngleStep / n) * (i + 1));
    const auto [sine1, cosine1] = SineAndCosine(theta1);
    const auto [sine2, cosine2] = SineAndCosine(theta2);
    const Real6 X1(Round(kCornerRadius * cosine1));
    const Real6 Y1(Round(kCornerRadius * sine1));
    const Real6 X2(Round(kCornerRadius * cosine2));
    const Real6 Y2(Round(kCornerRadius * sine2));
    KochSegment(state, X1, Y1, X2, Y2, depth, Real6(), Real6());
  }
  FinishGeneration(state);
}

}  // namespace curvarium
