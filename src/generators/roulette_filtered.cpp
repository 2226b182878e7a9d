// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/roulette_filtered.h"

#include "core/rounding.h"
#include "core/trig.h"
#include "generators/driver.h"

namespace curvarium {

namespace {

using roulette::kAngleStep;
using roulette::kCentre;
using roulette::kScaleRadius;

// The divisor of RoulettePoint.
Extended DivisorOf(const RouletteCircles& circles) {
  const Real6 a = circles.a;
  const Real6 b = circles.b;
  const Real6 c = circles.c;
  if (b > 0) return (a + b) + c * b;
  if (c >= Extended(1)) return a * c;
  return a;
}

// The colour unit of step j of turn i, Trunc(d i + j), with d i computed once a turn.
//
// For d i >= 0 with whole part n and fraction f (exact, since the whole part's bits are its
// own), the sum d i + j lies in [n + j, n + j + 1) and rounds to at most 2^-64 (n + j + 1)
// above itself; n + j is a whole 80-bit number below it, so the rounded sum is at least n + j.
// When 1 - f > 2^-40 >= 2^-64 (n + steps) for n + steps <= 2^24, it stays below n + j + 1:
// its truncation is n + j. (For the d and N that a set may have the sum is even exact; the
// test keeps the rule sound for any.)
class ColourUnits {
 public:
  ColourUnits(Real6 d, std::int32_t i, std::int32_t steps) : d_i_(d * i) {
    const Extended whole_limit = 0x1p24_x;
    const Extended fraction_limit = Extended(1) - 0x1p-40_x;
    if (d_i_ >= Extended(0) && d_i_ + Extended(steps) <= whole_limit) {
      whole_ = Trunc(d_i_);
      counted_ = d_i_ - Extended(whole_) < fraction_limit;
    }
  }

  std::int32_t At(std::int32_t j) const {
    if (counted_) [[likely]]
      return whole_ + j;
    return Trunc(d_i_ + j);
  }

 private:
  Extended d_i_;
  std::int32_t whole_ = 0;
  bool counted_ = false;
};

}  // namespace

FilteredRoulette::FilteredRoulette(const RouletteCircles& circles)
    : sum_(circles.a + circles.b),
      pen_(circles.c * circles.b),
      ratio_((circles.a + circles.b) / circles.b),
      divisor_(DivisorOf(circles)),
      sum_d_(sum_.ToDouble()),
      pen_d_(pen_.ToDouble()),
      divisor_d_(divisor_.ToDouble()) {}

Real6 FilteredRoulette::Stored(Extended p, Extended q) const {
  Real6 x;
  if (!StoreDifferenceInDouble(sum_d_, p.ToDouble(), pen_d_, q.ToDouble(), x)) [[unlikely]] {
    x = Real6(sum_ * p - pen_ * q);
  }
  return x;
}

void FilteredRoulette::Scaled(Real6 x, bool unrounded, std::int64_t& pixel, Extended& exact) const {
  std::int32_t pixels;
  if (unrounded) {
    const Extended scaled = kScaleRadius * x / divisor_;
    exact = scaled + kCentre;
    pixels = Trunc(scaled);
  } else if (!(divisor_d_ > 0) || !TruncScaledInDouble(x, divisor_d_, pixels)) [[unlikely]] {
    pixels = Trunc(kScaleRadius * x / divisor_);
  }
  pixel = std::int64_t{pixels} + kCentre;
}

AreaPoint FilteredRoulette::PointAt(Real6 t, bool unrounded) const {
  const auto [sin_t, cos_t] = SineAndCosine(t);
  const auto [sin_kt, cos_kt] = SineAndCosine(ratio_ * t);
  // Both stores before either truncation, as RoulettePoint takes them, so that a point whose
  // y overflows the store while its x is out of the pixels' range raises the same error.
  const Real6 x = Stored(cos_t, cos_kt);
  const Real6 y = Stored(sin_t, sin_kt);
  AreaPoint point;
  Scaled(x, unrounded, point.x, point.u);
  Scaled(y, unrounded, point.y, point.v);
  return point;
}

void DrawFilteredRoulette(ProgramState& state, RollingSide side) {
  const ParameterSet& params = state.params;
  const FilteredRoulette roulette(CirclesOf(params, side));
  DrawingTarget& target = *state.target;
  const bool unrounded = target.MapsUnroundedPoints();

  Real6 t;
  target.MoveToIfOn(roulette.PointAt(t, unrounded));

  const Real6 d = params.ParamD;
  const std::int32_t N = params.ParamN;
  if (N <= 0) {
    FinishGeneration(state);
    return;
  }
  const std::int32_t steps = Trunc(d);
  const Extended step = kAngleStep / d;
  const double step_d = step.ToDouble();
  // The colour units of the whole curve, as each step of DrawExactRoulette computes them; taken
  // before the first step, where they are taken first there.
  const std::int32_t units = steps > 0 ? Trunc(d * N) : 0;
  for (std::int32_t i = 0; i < N; ++i) {
    const ColourUnits colour_units(d, i, steps);
    for (std::int32_t j = 0; j < steps; ++j) {
      target.SetPenColour(state.PickColor(colour_units.At(j), units));
      Real6 next;
      if (!NextAngleInDouble(t, step_d, next)) [[unlikely]] {
        next = Real6(t + step);
      }
      t = next;
      target.LineToIfOn(roulette.PointAt(t, unrounded));
    }
  }
  FinishGeneration(state);
}

}  // namespace curvarium
