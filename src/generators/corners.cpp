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

// The sine goes across and the cosine down, so angle 0 is the bottom of the circle. The rim
// point's pixel is rounded on its own, and segments slide between pixels.
AreaPoint RimPointAt(Real6 angle) {
  const auto [sine, cosine] = SineAndCosine(angle);
  return {kCentre + Round(kRadius * sine), kCentre + Round(kRadius * cosine),
          kCentre + kRadius * sine, kCentre + kRadius * cosine};
}

// A point sliding from `from` at f = 0 to `to` at f = 1.
AreaPoint Slide(Real6 f, const AreaPoint& from, const AreaPoint& to) {
  return {from.x + Round(f * (to.x - from.x)), from.y + Round(f * (to.y - from.y)),
          from.u + f * (to.u - from.u), from.v + f * (to.v - from.v)};
}

}  // namespace

// The corner with sides P to Q and Q to R, filled with n + 1 segments from a point sliding
// along PQ to one sliding along QR: the first is PQ itself, the last QR.
void DrawCorner(ProgramState& state, const AreaPoint& p, const AreaPoint& q, const AreaPoint& r,
                std::int32_t n) {
  DrawingTarget& target = *state.target;
  for (std::int32_t k = 1; k <= n + 1; ++k) {
    target.SetPenColour(state.PickColor(k, n + 1));
    const Real6 f(Extended(k - 1) / n);
    target.DrawSegment(Slide(f, p, q), Slide(f, q, r));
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
    const AreaPoint centre{kCentre, kCentre, kCentre, kCentre};
    const AreaPoint rim = RimPointAt(theta);
    const AreaPoint rim_plus = RimPointAt(theta_plus);
    const AreaPoint rim_minus = RimPointAt(theta_minus);
    const std::int32_t n = Round(b);
    DrawCorner(state, centre, rim, rim_plus, n);
    DrawCorner(state, centre, rim, rim_minus, n);
  }
  FinishGeneration(state);
}

}  // namespace curvarium
