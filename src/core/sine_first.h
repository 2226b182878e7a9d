// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "core/sine_reduction.h"
#include "core/sine_result.h"
#include "core/sine_tables.h"

// A cheaper first evaluation on single words, to within 2^-82, on the domain of the fast
// results (sine_result.h); it decides all but about one rounding in ten thousand, and the rest
// go on to the 128-bit and 256-bit evaluations (sine_128.h, sine_256.h).
// Only the sine and cosine files include it; the unnamed namespace keeps its names local to
// each of them, so that the compiler joins the parts as it would within one file.
namespace curvarium::trig {
namespace {

// p (1 - v) + q (t - w) with v = 1 - cos t and w = t - sin t is sin(a + t) for (p, q) =
// (sin a, cos a) and cos(a + t) for (p, q) = (cos a, -sin a). v and w need single words only.
struct SmallTerms {
  std::uint64_t versine;    // v * 2^85, within 6 units
  std::uint64_t sine_rest;  // w * 2^96, within 6 units
};

// The coefficients scaled as SmallTermsOf uses them: 2^66 / 3!, 2^46 / 5!, 2^26 / 7!,
// 2^45 / 4!, 2^25 / 6!.
inline constexpr std::uint64_t kThird66 = static_cast<std::uint64_t>((UInt128{1} << 66) / 6);
inline constexpr std::uint64_t kFifth46 = (std::uint64_t{1} << 46) / 120;
inline constexpr std::uint64_t kSeventh26 = (std::uint64_t{1} << 26) / 5040;
inline constexpr std::uint64_t kFourth45 = (std::uint64_t{1} << 45) / 24;
inline constexpr std::uint64_t kSixth25 = (std::uint64_t{1} << 25) / 720;

// t given as t * 2^74 < 2^64. Each step cuts less than a unit; the terms left out, t^8 / 8!
// and t^9 / 9!, are below a unit too.
[[gnu::always_inline]] inline SmallTerms SmallTermsOf(std::uint64_t t) {
  const std::uint64_t z = MultiplyWords(t, t);     // t^2 * 2^84
  const std::uint64_t cube = MultiplyWords(t, z);  // t^3 * 2^94
  // v = t^2 / 2 - t^4 / 4! + t^6 / 6!: z - z^2 (2^45 / 4! - z 2^25 / 6! / 2^64) / 2^128.
  const std::uint64_t versine =
      z - MultiplyWords(z, MultiplyWords(z, kFourth45 - MultiplyWords(z, kSixth25)));
  // w = t^3 / 3! - t^5 / 5! + t^7 / 7!: t^3 2^94 (2^66 / 3! - z 2^46 / 5! / 2^64 + ...) / 2^64.
  const std::uint64_t sine_rest =
      MultiplyWords(cube, kThird66 - MultiplyWords(z, kFifth46 - MultiplyWords(z, kSeventh26)));
  return {versine, sine_rest};
}

// p (1 - v) + q (t - w) as a fraction times 2^128, q = -magnitude_q where q_negative is all
// ones and magnitude_q where it is 0. Within 2^-82 of the value with the table's p and q, each
// within a unit: q t to two units, q w within 2^35 units, p v within 2^46 units.
[[gnu::always_inline]] inline UInt128 Combine(UInt128 p, UInt128 magnitude_q,
                                              std::uint64_t q_negative, std::uint64_t t,
                                              const SmallTerms& small) {
  const std::uint64_t p_high = static_cast<std::uint64_t>(p >> 64);
  const std::uint64_t q_high = static_cast<std::uint64_t>(magnitude_q >> 64);
  const std::uint64_t q_low = static_cast<std::uint64_t>(magnitude_q);
  // q t * 2^138, then q (t - w) * 2^128.
  const UInt128 q_t = MultiplyToWide(q_high, t) + MultiplyWords(q_low, t);
  const UInt128 odd = (q_t >> 10) - (MultiplyToWide(q_high, small.sine_rest) >> 32);
  const UInt128 even = p - (MultiplyToWide(p_high, small.versine) >> 21);
  return even + Negated(odd, q_negative);
}

// The error bound of Combine with a margin of more than three, in units of 2^-128.
inline constexpr std::uint64_t kFirstError = std::uint64_t{1} << 48;

// Rounds a fraction in [2^-11, 1) times 2^128: its first word is nonzero.
[[gnu::always_inline]] inline Rounded RoundFirst(UInt128 value) {
  const std::uint64_t high = static_cast<std::uint64_t>(value >> 64);
  const std::uint64_t low = static_cast<std::uint64_t>(value);
  const int zeros = std::countl_zero(high | 1);
  const std::uint64_t normal_high = (high << zeros) | (low >> 1 >> (63 - zeros));
  return RoundNormal128((UInt128{normal_high} << 64) | (low << zeros), -zeros,
                        kFirstError << zeros);
}

[[gnu::always_inline]] inline FastSingle FirstSineOrCosine(TrigFunction function, ExtendedBits x) {
  const int exponent = x.exponent - kBias;
  if (exponent < kFastLowestExponent || exponent > 62) return {};
  const FirstReduced reduced = FirstReduce(x.significand, exponent);
  if (reduced.index == 0) return {};
  const FromRemainder place =
      ResultFromRemainder(function, reduced.quadrant, reduced.negative, x.negative);
  const unsigned cosine_of_r = place.cosine_of_r;
  const std::array<UInt128, 2>& table = kFastTable[reduced.index].values;
  const Rounded result =
      RoundFirst(Combine(table[cosine_of_r], table[cosine_of_r ^ 1], std::uint64_t{0} - cosine_of_r,
                         reduced.t, SmallTermsOf(reduced.t)));
  return {true, result.certain, place.negative, result.nearest.exponent,
          result.nearest.significand};
}

[[gnu::always_inline]] inline FastPair FirstSineAndCosine(ExtendedBits x) {
  const int exponent = x.exponent - kBias;
  if (exponent < kFastLowestExponent || exponent > 62) return {};
  const FirstReduced reduced = FirstReduce(x.significand, exponent);
  if (reduced.index == 0) return {};
  const FastEntry& entry = kFastTable[reduced.index];
  const SmallTerms small = SmallTermsOf(reduced.t);
  const Rounded sine_r = RoundFirst(Combine(entry.values[0], entry.values[1], 0, reduced.t, small));
  const Rounded cosine_r =
      RoundFirst(Combine(entry.values[1], entry.values[0], ~std::uint64_t{0}, reduced.t, small));
  return PairFromRemainder(x, reduced.quadrant, reduced.negative, sine_r, cosine_r);
}

}  // namespace
}  // namespace curvarium::trig
