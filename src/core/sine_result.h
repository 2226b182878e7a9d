// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/extended_bits.h"
#include "core/fixed_point.h"
#include "core/sine_cosine.h"
#include "core/sine_reduction.h"

// How the evaluations round sin r and cos r, and how the quadrant makes sin x and cos x of them.
namespace curvarium::trig {

// The nearest 64-bit value (ties to even) of a nonzero value * 2^scale.
template <std::size_t V>
ExtendedBits RoundToNearest(const Fixed<V>& value, int scale) {
  std::size_t leading_word = 0;
  while (value.words[leading_word] == 0) ++leading_word;
  const unsigned zeros = 64 * leading_word + std::countl_zero(value.words[leading_word]);
  const Fixed<V> normal = ShiftLeft(value, zeros);
  bool below_half_nonzero = false;
  for (std::size_t k = 2; k < V; ++k) below_half_nonzero |= normal.words[k] != 0;
  std::uint64_t significand = normal.words[0];
  int exponent = scale - 1 - static_cast<int>(zeros);
  const std::uint64_t rest = normal.words[1];
  if (rest > kIntegerBit || (rest == kIntegerBit && (below_half_nonzero || significand & 1))) {
    if (++significand == 0) {
      significand = kIntegerBit;
      ++exponent;
    }
  }
  return {false, static_cast<std::uint16_t>(exponent + kBias), significand};
}

inline constexpr ExtendedBits kOne{false, kBias, kIntegerBit};

struct Rounded {
  ExtendedBits nearest;
  bool certain;  // every value within the error bound rounds to the same result
};

// Rounds value * 2^scale, value in [1/2, 1) within error units of the exact result. The
// rounding is only used where it is certain, and then value is not halfway between two
// results, so rounding half up gives the nearest; without branches, since the rounding goes
// either way about as often.
[[gnu::always_inline]] inline Rounded RoundNormal128(UInt128 value, int scale,
                                                     std::uint64_t error) {
  const std::uint64_t rest = static_cast<std::uint64_t>(value);
  // rest lies within error of one half exactly where this difference wraps to at most 2 error.
  const bool certain = rest - (kIntegerBit - error) > 2 * error;
  std::uint64_t significand = static_cast<std::uint64_t>(value >> 64) + (rest >> 63);
  const bool carry = significand == 0;
  significand |= std::uint64_t{carry} << 63;
  const int exponent = scale - 1 + carry;
  return {{false, static_cast<std::uint16_t>(exponent + kBias), significand}, certain};
}

// x = q pi / 2 + r: sin x = sin(r + q pi / 2) is +-sin r for even q and +-cos r for odd q, and
// cos x = sin(x + pi / 2) takes q + 1. sin is odd and cos even, in r as in x.
struct FromRemainder {
  unsigned cosine_of_r;  // 1 where the result is +-cos r, 0 where it is +-sin r
  bool negative;
};

[[gnu::always_inline]] inline FromRemainder ResultFromRemainder(TrigFunction function,
                                                                unsigned quadrant, bool r_negative,
                                                                bool x_negative) {
  const unsigned cosine = function == TrigFunction::kCosine;
  const unsigned cosine_of_r = (quadrant & 1) ^ cosine;
  const unsigned negative =
      ((quadrant + cosine) >> 1) ^ (r_negative & (cosine_of_r ^ 1)) ^ (x_negative & (cosine ^ 1));
  return {cosine_of_r, (negative & 1) != 0};
}

// The results of the fast evaluations, on |x| in [2^-10, 2^63) whose remainder r has |r| >=
// 2^-10, which holds for all but about one in a thousand of the generators' arguments. sin r
// and cos r are placed by the quadrant with masks, not branches, since the quadrant is as good
// as random from one call to the next.
struct FastPair {
  bool applies;
  bool sine_certain;  // 128 bits decided the rounding of sin x
  bool cosine_certain;
  bool sine_negative;
  bool cosine_negative;
  std::uint16_t sine_exponent;
  std::uint16_t cosine_exponent;
  std::uint64_t sine_significand;
  std::uint64_t cosine_significand;

  ExtendedBits Sine() const { return {sine_negative, sine_exponent, sine_significand}; }
  ExtendedBits Cosine() const { return {cosine_negative, cosine_exponent, cosine_significand}; }
};

inline constexpr int kFastLowestExponent = -static_cast<int>(kFastStepBits);

// a where mask is 0, b where it is all ones.
[[gnu::always_inline]] inline std::uint64_t Select(std::uint64_t mask, std::uint64_t a,
                                                   std::uint64_t b) {
  return (a & ~mask) | (b & mask);
}

// sin x and cos x from sin r and cos r.
[[gnu::always_inline]] inline FastPair PairFromRemainder(ExtendedBits x, unsigned quadrant,
                                                         bool r_negative, const Rounded& sine_r,
                                                         const Rounded& cosine_r) {
  const FromRemainder sine =
      ResultFromRemainder(TrigFunction::kSine, quadrant, r_negative, x.negative);
  const FromRemainder cosine =
      ResultFromRemainder(TrigFunction::kCosine, quadrant, r_negative, x.negative);
  const std::uint64_t odd = std::uint64_t{0} - sine.cosine_of_r;
  FastPair pair;
  pair.applies = true;
  pair.sine_certain = Select(odd, sine_r.certain, cosine_r.certain) != 0;
  pair.cosine_certain = Select(odd, cosine_r.certain, sine_r.certain) != 0;
  pair.sine_negative = sine.negative;
  pair.cosine_negative = cosine.negative;
  pair.sine_exponent =
      static_cast<std::uint16_t>(Select(odd, sine_r.nearest.exponent, cosine_r.nearest.exponent));
  pair.cosine_exponent =
      static_cast<std::uint16_t>(Select(odd, cosine_r.nearest.exponent, sine_r.nearest.exponent));
  pair.sine_significand = Select(odd, sine_r.nearest.significand, cosine_r.nearest.significand);
  pair.cosine_significand = Select(odd, cosine_r.nearest.significand, sine_r.nearest.significand);
  return pair;
}

// The same for one of sin x and cos x, evaluating only the one of sin r and cos r it needs.
struct FastSingle {
  bool applies;
  bool certain;
  bool negative;
  std::uint16_t exponent;
  std::uint64_t significand;

  ExtendedBits Bits() const { return {negative, exponent, significand}; }
};

}  // namespace curvarium::trig
