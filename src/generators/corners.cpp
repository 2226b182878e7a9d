// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/corners.h"

#include <cstdint>

#include "core/real6.h"
#include "core/rounding.h"
#include "core/trig.h"
#include "generators/driver.h"
#include "generators/generators.h"

namespace curvarium {

namespace {

// A full turn and the step from a rim point to its partner; neither is a multiple of pi.
constexpr Extended kFullTurn = 6.2832_x;
constexpr Extended kStepAngle = 0.6283_x;
// The rim circle about the centre of the area, in area coordinates.
constexpr std::int32_t kCentre = 200;
constexpr Extended kRadius = 190;

struct RimPoint {
  std::int32_t x;
  std::int32_t y;
};

// The sine goes across and the cosine down, so angle 0 is the bottom of the circle.
RimPoint RimPointAt(Real6 angle) {
  const auto [sine, cosine] = SineAndCosine(angle);
  return {kCentre + Round(kRadius * sine), kCentre + Round(kRadius * cosine)};
}

// A point sliding from (x1, y1) at f = 0 to (x2, y2) at f = 1.
std::int32_t Slide(Real6 f, std::int32_t from, std::int32_t to) {
  return from + Round(f * (to - from));
}

// The same unrounded, for a view: rim points and sliding points keep their fractions.
struct PlanePoint {
  Extended x;
  Extended y;
};

PlanePoint PlaneRimPointAt(Real6 angle) {
  return {kCentre + kRadius * Sine(angle), kCentre + kRadius * Cosine(angle)};
}

Extended PlaneSlide(Real6 f, Extended from, Extended to) {
  return from + f * (to - from);
}

void DrawPlaneCorner(ProgramState& state, ViewCanvas& canvas, PlanePoint p, PlanePoint q,
                     PlanePoint r, std::int32_t n) {
  for (std::int32_t k = 1; k <= n + 1; ++k) {
    canvas.surface().set_pen_colour(state.PickColor(k, n + 1));
    const Real6 f(Extended(k - 1) / n);
    canvas.DrawSegment(PlaneSlide(f, p.x, q.x), PlaneSlide(f, p.y, q.y), PlaneSlide(f, q.x, r.x),
                       PlaneSlide(f, q.y, r.y));
  }
}

}  // namespace

// The corner with sides P = (x1, y1) to Q = (x2, y2) and Q to R = (x3, y3), filled with n + 1
// segments from a point sliding along PQ to one sliding along QR: the first is PQ itself, the
// last QR.
void DrawCorner(ProgramState& state, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                std::int32_t y2, std::int32_t x3, std::int32_t y3, std::int32_t n) {
  for (std::int32_t k = 1; k <= n + 1; ++k) {
    state.surface.set_pen_colour(state.PickColor(k, n + 1));
    const Real6 f(Extended(k - 1) / n);
    state.area.DrawSegment(Slide(f, x1, x2), Slide(f, y1, y2), Slide(f, x2, x3), Slide(f, y2, y3));
  }
}

// N rim points, each with two corners between its radius and the chords to the rim points a
// steps of 0.6283 radian on either side, the "+" side first.
void DrawCorners(ProgramState& state) {
  const Real6 a = state.params.ParamA;
  const Real6 b = state.params.ParamB;
  const std::int32_t N = state.params.ParamN;
  for (std::int32_t i = 1; i <= N; ++i) {
    const Real6 theta(Extended(i - 1) * kFullTurn / N);
    const Real6 theta_plus(theta + a * kStepAngle);
    const Real6 theta_minus(theta - a * kStepAngle);
    const RimPoint B = RimPointAt(theta);
    const RimPoint C_plus = RimPointAt(theta_plus);
    const RimPoint C_minus = RimPointAt(theta_minus);
    const std::int32_t n = Round(b);
    if (state.canvas) {
      const PlanePoint centre{kCentre, kCentre};
      const PlanePoint rim = PlaneRimPointAt(theta);
      DrawPlaneCorner(state, *state.canvas, centre, rim, PlaneRimPointAt(theta_plus), n);
      DrawPlaneCorner(state, *state.canvas, centre, rim, PlaneRimPointAt(theta_minus), n);
      continue;
    }
    DrawCorner(state, kCentre, kCentre, B.x, B.y, C_plus.x, C_plus.y, n);
    DrawCorner(state, kCentre, kCentre, B.x, B.y, C_minus.x, C_minus.y, n);
  }
  FinishGeneration(state);
}

}  // namespace curvarium
