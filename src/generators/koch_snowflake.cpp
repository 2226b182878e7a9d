// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/koch_snowflake.h"

#include <cmath>
#include <cstdint>

#include "core/rounding.h"
#include "core/trig.h"
#include "generators/double_filter.h"
#include "generators/driver.h"
#include "generators/generators.h"
#include "generators/koch_tent.h"
#include "generators/koch_tent_filtered.h"

namespace curvarium {

namespace {

// The same angle constant as the roulette curves: a little less than 2 pi.
constexpr Extended kAngleStep = 6.2831852_x;
// The polygon's corners lie on this circle about the centre of the area.
constexpr Extended kCornerRadius = 100;
constexpr std::int32_t kCentre = 200;

// Round(v) of a Real6 value held as a double, decided in double below 2^30 in magnitude; larger
// ones go to the 80-bit rounding, which raises the error of a value out of range.
std::int32_t RoundReal6(double value) {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
  std::int32_t rounded;
  if (double_filter::RoundExactToInt32(value, rounded)) [[likely]]
    return rounded;
#endif
  return Round(Extended::FromDouble(value));
}

// A point measured from the centre, in area units; its unrounded form only for a target that
// maps it.
AreaPoint ToArea(double x, double y, bool unrounded) {
  const std::int64_t area_x = std::int64_t{RoundReal6(x)} + kCentre;
  const std::int64_t area_y = std::int64_t{RoundReal6(y)} + kCentre;
  if (!unrounded) return {area_x, area_y, Extended(), Extended()};
  return {area_x, area_y, Extended::FromDouble(x) + kCentre, Extended::FromDouble(y) + kCentre};
}

struct Pen {
  ProgramState& state;
  DrawingTarget& target;
  bool unrounded;

  void Segment(double x1, double y1, double x2, double y2) {
    target.DrawSegment(ToArea(x1, y1, unrounded), ToArea(x2, y2, unrounded));
  }
};

KochPieces Pieces(double x1, double y1, double x2, double y2, double c) {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
  KochPieces pieces;
  if (koch_in_double::Pieces(x1, y1, x2, y2, c, pieces)) [[likely]]
    return pieces;
#endif
  return ExactKoch<Extended>::Pieces(x1, y1, x2, y2, c);
}

KochApex Apex(const KochPieces& pieces, double rx, double ry) {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
  KochApex apex;
  if (koch_in_double::Apex(pieces, rx, ry, apex)) [[likely]]
    return apex;
#endif
  return ExactKoch<Extended>::Apex(pieces, rx, ry);
}

// depth - 1 stored as Real6: exact in double for the whole numbers below 2^39 that the depths
// are, through the 80-bit expression otherwise.
double OneLess(double depth) {
  if (depth == std::floor(depth) && depth < 0x1p39 && depth > -0x1p39) [[likely]]
    return depth - 1;
  return Real6(Extended::FromDouble(depth) - Extended(1)).AsDouble();
}

void Replace(Pen& pen, double x1, double y1, double x2, double y2, double depth, double rx,
             double ry) {
  const ParameterSet& params = pen.state.params;
  const KochPieces pieces = Pieces(x1, y1, x2, y2, params.ParamC.AsDouble());
  if (!pieces.drawn) return;
  pen.target.SetPenColour(pen.state.PickColor(RoundReal6(depth), params.ParamN));
  pen.Segment(x1, y1, pieces.ax, pieces.ay);
  pen.Segment(x2, y2, pieces.bx, pieces.by);
  const KochApex apex = Apex(pieces, rx, ry);
  if (!apex.raised) return;
  if (depth > 0) {
    const double below = OneLess(depth);
    Replace(pen, pieces.ax, pieces.ay, apex.px, apex.py, below, pieces.bx, pieces.by);
    Replace(pen, apex.px, apex.py, pieces.bx, pieces.by, below, pieces.ax, pieces.ay);
  } else {
    pen.Segment(apex.px, apex.py, pieces.ax, pieces.ay);
    pen.Segment(apex.px, apex.py, pieces.bx, pieces.by);
  }
}

}  // namespace

void KochSegment(ProgramState& state, Real6 X1, Real6 Y1, Real6 X2, Real6 Y2, Real6 depth, Real6 Rx,
                 Real6 Ry) {
  Pen pen{state, *state.target, state.target->MapsUnroundedPoints()};
  Replace(pen, X1.AsDouble(), Y1.AsDouble(), X2.AsDouble(), Y2.AsDouble(), depth.AsDouble(),
          Rx.AsDouble(), Ry.AsDouble());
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
