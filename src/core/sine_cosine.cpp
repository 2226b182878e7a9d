// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sine_cosine.h"

#include "core/sine_128.h"
#include "core/sine_256.h"
#include "core/sine_first.h"
#include "core/sine_reduction.h"
#include "core/sine_result.h"
#include "core/sine_tables.h"

namespace curvarium {

namespace {

using namespace trig;

// Special arguments are answered in `special`; the others are reduced.
struct Placed {
  bool is_special;
  Rounded special_sine;
  Rounded special_cosine;
  Reduced reduced;
};

Placed Place(ExtendedBits x) {
  if (x.exponent >= kBias + 63) return {true, {ExtendedBits{}, true}, {ExtendedBits{}, true}, {}};
  const int exponent = (x.exponent == 0 ? 1 : x.exponent) - kBias;
  if (x.significand == 0 || exponent < kTinyExponent) return {true, {x, true}, {kOne, true}, {}};
  return {false, {}, {}, Reduce(x.significand, exponent)};
}

// Where the first evaluation cannot decide: the exact reduction, then |sin r| or |cos r| at 128
// or 256 bits, signed as the quadrant asks.
Rounded Evaluate(TrigFunction function, ExtendedBits x, TrigPrecision precision) {
  const Placed placed = Place(x);
  if (placed.is_special) {
    return function == TrigFunction::kSine ? placed.special_sine : placed.special_cosine;
  }
  const Reduced& reduced = placed.reduced;
  const FromRemainder place =
      ResultFromRemainder(function, reduced.quadrant, reduced.negative, x.negative);
  const bool cosine_of_r = place.cosine_of_r != 0;
  Rounded magnitude;
  if (reduced.magnitude < kTinyMagnitude) {
    magnitude = {cosine_of_r ? kOne : RoundToNearest(FromUInt128<2>(reduced.magnitude), 0), true};
  } else if (precision == TrigPrecision::k128) {
    magnitude = Magnitude128(cosine_of_r, reduced.magnitude);
  } else {
    magnitude = Magnitude256(cosine_of_r, reduced.magnitude);
  }
  return {{place.negative, magnitude.nearest.exponent, magnitude.nearest.significand},
          magnitude.certain};
}

// 128 bits decide nearly every rounding; 256 bits the rest. The chance that an argument
// needs more is far below one in the whole 80-bit range.
ExtendedBits Decide(TrigFunction function, ExtendedBits x) {
  const Rounded fast = Evaluate(function, x, TrigPrecision::k128);
  if (fast.certain) [[likely]]
    return fast.nearest;
  return Evaluate(function, x, TrigPrecision::k256).nearest;
}

// The 128-bit evaluations where the first one cannot decide; out of line, as they are rare.
[[gnu::noinline]] ExtendedBits Decide128(TrigFunction function, ExtendedBits x) {
  const FastSingle fast = SineOrCosine128(function, x);
  if (fast.applies && fast.certain) [[likely]]
    return fast.Bits();
  return Decide(function, x);
}

[[gnu::noinline]] SineAndCosineBits DecidePair128(ExtendedBits x) {
  const FastPair fast = SineAndCosine128(x);
  if (fast.applies && fast.sine_certain && fast.cosine_certain) [[likely]]
    return {fast.Sine(), fast.Cosine()};
  return {Decide(TrigFunction::kSine, x), Decide(TrigFunction::kCosine, x)};
}

}  // namespace

ExtendedBits SineBits(ExtendedBits x) {
  const FastSingle first = FirstSineOrCosine(TrigFunction::kSine, x);
  if (first.applies && first.certain) [[likely]]
    return first.Bits();
  return Decide128(TrigFunction::kSine, x);
}

ExtendedBits CosineBits(ExtendedBits x) {
  const FastSingle first = FirstSineOrCosine(TrigFunction::kCosine, x);
  if (first.applies && first.certain) [[likely]]
    return first.Bits();
  return Decide128(TrigFunction::kCosine, x);
}

SineAndCosineBits SineAndCosineOfBits(ExtendedBits x) {
  const FastPair first = FirstSineAndCosine(x);
  if (first.applies && first.sine_certain && first.cosine_certain) [[likely]]
    return {first.Sine(), first.Cosine()};
  return DecidePair128(x);
}

std::optional<ExtendedBits> SineCosineAt(TrigFunction function, ExtendedBits x,
                                         TrigPrecision precision) {
  if (precision == TrigPrecision::kFirst) {
    const FastSingle first = FirstSineOrCosine(function, x);
    if (!first.applies || !first.certain) return std::nullopt;
    return first.Bits();
  }
  if (precision == TrigPrecision::k128) {
    const FastSingle fast = SineOrCosine128(function, x);
    if (fast.applies) return fast.certain ? std::optional(fast.Bits()) : std::nullopt;
  }
  const Rounded result = Evaluate(function, x, precision);
  if (!result.certain) return std::nullopt;
  return result.nearest;
}

}  // namespace curvarium
