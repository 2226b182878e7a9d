// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/corners.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/real6.h"
#include "core/rounding.h"
#include "core/trig.h"
#include "generators/double_filter.h"
#include "generators/driver.h"
#include "generators/generators.h"

namespace curvarium {

// f has at most 40 significant bits, so for |delta| < 2^13 the product has at most 53: exact in
// double as in 80 bits. Adding and taking off 1.5 * 2^52 rounds it to the nearest integer, ties
// to even, as the x87 does, for magnitudes below 2^51; below 2^30 it fits the 32 bits Round
// gives.
bool RoundSlideInDouble(Real6 f, std::int64_t delta, std::int32_t& rounded) {
  if (!(delta > -8192 && delta < 8192)) return false;
  return double_filter::RoundExactToInt32(f.AsDouble() * static_cast<double>(delta), rounded);
}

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

std::int32_t RoundedSlide(Real6 f, std::int64_t delta) {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
  std::int32_t rounded;
  if (RoundSlideInDouble(f, delta, rounded)) [[likely]]
    return rounded;
#endif
  return Round(f * delta);
}

// A point sliding from `from` at f = 0 to `to` at f = 1; unrounded only for a target that maps
// it.
AreaPoint Slide(Real6 f, const AreaPoint& from, const AreaPoint& to, bool unrounded) {
  const std::int64_t x = from.x + RoundedSlide(f, to.x - from.x);
  const std::int64_t y = from.y + RoundedSlide(f, to.y - from.y);
  if (!unrounded) return {x, y, Extended(), Extended()};
  return {x, y, from.u + f * (to.u - from.u), from.v + f * (to.v - from.v)};
}

// Real6((k - 1) / n), the slide fraction of segment k of a corner of n + 1 segments. Every
// corner of a picture has the same n, so the software build keeps the quotients the first
// corner computes, in the order it computes them, for the corners after it; the hardware
// build divides.
class SlideFractions {
 public:
  Real6 At(std::int32_t k, std::int32_t n) {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
    if (n != n_) {
      n_ = n;
      known_.clear();
    }
    const std::size_t index = static_cast<std::size_t>(k - 1);
    if (k >= 1 && index < known_.size()) return known_[index];
    const Real6 f(Extended(k - 1) / n);
    if (k >= 1 && index == known_.size() && index < kKept) known_.push_back(f);
    return f;
#else
    return Real6(Extended(k - 1) / n);
#endif
  }

 private:
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
  static constexpr std::size_t kKept = 4096;
  std::int32_t n_ = 0;
  std::vector<Real6> known_;
#endif
};

// The corner with sides P to Q and Q to R, filled with n + 1 segments from a point sliding
// along PQ to one sliding along QR: the first is PQ itself, the last QR.
void DrawCornerWith(ProgramState& state, const AreaPoint& p, const AreaPoint& q, const AreaPoint& r,
                    std::int32_t n, SlideFractions& fractions) {
  DrawingTarget& target = *state.target;
  const bool unrounded = target.MapsUnroundedPoints();
  for (std::int32_t k = 1; k <= n + 1; ++k) {
    target.SetPenColour(state.PickColor(k, n + 1));
    const Real6 f = fractions.At(k, n);
    target.DrawSegment(Slide(f, p, q, unrounded), Slide(f, q, r, unrounded));
  }
}

}  // namespace

void DrawCorner(ProgramState& state, const AreaPoint& p, const AreaPoint& q, const AreaPoint& r,
                std::int32_t n) {
  SlideFractions fractions;
  DrawCornerWith(state, p, q, r, n, fractions);
}

// N rim points, each with two corners between its radius and the chords to the rim points a
// steps of 0.6283 radian on either side, the "+" side first.
void DrawCorners(ProgramState& state) {
  const Real6 a = state.params.ParamA;
  const Real6 b = state.params.ParamB;
  const std::int32_t N = state.params.ParamN;
  SlideFractions fractions;
  for (std::int32_t i = 1; i <= N; ++i) {
    const Real6 theta(Extended(i - 1) * kFullTurn / N);
    const Real6 theta_plus(theta + a * kStepAngle);
    const Real6 theta_minus(theta - a * kStepAngle);
    const AreaPoint centre{kCentre, kCentre, kCentre, kCentre};
    const AreaPoint rim = RimPointAt(theta);
    const AreaPoint rim_plus = RimPointAt(theta_plus);
    const AreaPoint rim_minus = RimPointAt(theta_minus);
    const std::int32_t n = Round(b);
    DrawCornerWith(state, centre, rim, rim_plus, n, fractions);
    DrawCornerWith(state, centre, rim, rim_minus, n, fractions);
  }
  FinishGeneration(state);
}

}  // namespace curvarium
