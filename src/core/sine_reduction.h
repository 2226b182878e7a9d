// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/fixed_point.h"
#include "core/wide_product.h"

// The reduction of sine and cosine arguments by multiples of pi / 2, exactly, and the word
// arithmetic the evaluations share.
// Only the sine and cosine files include it; the unnamed namespace keeps its names local to
// each of them, so that the compiler joins the parts as it would within one file.
namespace curvarium::trig {
namespace {

inline constexpr int kBias = 16383;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// The 66-bit pi the reduction uses is kPi * 2^-64, so pi / 2 is kPi * 2^-65.
inline constexpr UInt128 kPi = (UInt128{0x3} << 64) | 0x243F6A8885A308D3;

// floor(2^192 / kPi), to estimate the quotient of the reduction by a multiplication.
constexpr UInt128 ReciprocalOfPi() {
  UInt128 quotient = 0;
  UInt128 remainder = 0;
  for (int bit = 192; bit >= 0; --bit) {
    remainder = (remainder << 1) | (bit == 192 ? 1 : 0);
    quotient <<= 1;
    if (remainder >= kPi) {
      remainder -= kPi;
      quotient |= 1;
    }
  }
  return quotient;
}
inline constexpr UInt128 kReciprocalOfPi = ReciprocalOfPi();

// Below 2^-40 the sine is its argument and the cosine 1 after rounding to 64 bits: the next
// terms of their series lie far inside half a unit in the last place.
inline constexpr int kTinyExponent = -40;
inline constexpr UInt128 kTinyMagnitude = UInt128{1} << (128 + kTinyExponent);

// Products of two words by the target's faster way (core/wide_product.h): the full 128 bits,
// and the high word alone.
[[gnu::always_inline]] inline UInt128 MultiplyToWide(std::uint64_t a, std::uint64_t b) {
  const WideProduct product = MultiplyWide(a, b);
  return (UInt128{product.high} << 64) | product.low;
}
[[gnu::always_inline]] inline std::uint64_t MultiplyWords(std::uint64_t a, std::uint64_t b) {
  return MultiplyWide(a, b).high;
}

// q * kPi modulo 2^128: kPi's high word is 3.
[[gnu::always_inline]] inline UInt128 TimesPi(std::uint64_t q) {
  return MultiplyToWide(q, static_cast<std::uint64_t>(kPi)) + (UInt128{q * 3} << 64);
}

// x = q * pi / 2 + r with the 66-bit pi, q the nearest integer, so |r| <= pi / 4.
struct Reduced {
  unsigned quadrant;  // q mod 4
  bool negative;      // the sign of r
  UInt128 magnitude;  // |r| * 2^128, exact
};

// The reduction of significand * 2^(exponent - 63), exponent in [kTinyExponent, 62].
[[gnu::always_inline]] inline Reduced Reduce(std::uint64_t significand, int exponent) {
  if (exponent <= -2) return {0, false, UInt128{significand} << (exponent + 65)};
  // In units of 2^-65 the argument is an integer below 2^128 and pi / 2 is kPi.
  const UInt128 x = UInt128{significand} << (exponent + 2);
  // floor(x / kPi) or one less: significand * kReciprocalOfPi * 2^(exponent - 190) lies
  // below x / kPi by less than 2^-63.
  const UInt128 low = MultiplyToWide(significand, static_cast<std::uint64_t>(kReciprocalOfPi));
  const UInt128 high =
      MultiplyToWide(significand, static_cast<std::uint64_t>(kReciprocalOfPi >> 64));
  std::uint64_t q = static_cast<std::uint64_t>((high + (low >> 64)) >> (126 - exponent));
  // The true remainder is below 2 kPi, so arithmetic modulo 2^128 finds it exactly.
  UInt128 remainder = x - TimesPi(q);
  if (remainder >= kPi) {
    remainder -= kPi;
    ++q;
  }
  // Past pi / 4 the nearer multiple is the next one. A mask, not a branch: this goes either
  // way about as often.
  const bool negative = 2 * remainder > kPi;
  const UInt128 mask = UInt128{0} - negative;
  remainder ^= (remainder ^ (kPi - remainder)) & mask;
  q += negative;
  return {static_cast<unsigned>(q & 3), negative, remainder << 63};
}

// The first evaluation's table steps by 2^-kFastStepBits, and its reduction gives the index.
inline constexpr unsigned kFastStepBits = 10;

// -value where mask is all ones, value where it is 0, modulo 2^128; on words, since the
// compiler makes a multiplication of a mask widened to 128 bits.
[[gnu::always_inline]] inline UInt128 Negated(UInt128 value, std::uint64_t mask) {
  const std::uint64_t high = static_cast<std::uint64_t>(value >> 64) ^ mask;
  const std::uint64_t low = static_cast<std::uint64_t>(value) ^ mask;
  return ((UInt128{high} << 64) | low) + (mask & 1);
}

// The first evaluation's reduction, cheaper than Reduce:
// x = q pi / 2 + r with q the integer nearest to x / (pi / 2), or one less where that lies
// within 2^-61 above a half: any q gives the same sin x, and |r| <= pi / 4 (1 + 2^-62) keeps
// r = a + t within the table, a = index / 1024 and 0 <= t < 2^-10. t is held exactly as the
// word t * 2^74, since r is a multiple of 2^-65, or of 2^-73 for |x| below 1/2.
struct FirstReduced {
  unsigned quadrant;  // q mod 4
  bool negative;      // the sign of r
  std::size_t index;
  std::uint64_t t;
};

[[gnu::always_inline]] inline FirstReduced FirstReduce(std::uint64_t significand, int exponent) {
  UInt128 magnitude;  // |r| * 2^128
  std::uint64_t quadrant = 0;
  std::uint64_t negative = 0;
  if (exponent <= -2) {
    magnitude = UInt128{significand} << (exponent + 65);
  } else {
    // floor(2 x / kPi) or one less, in units of 2^-65 as in Reduce; q = half of one more. The
    // shifts are split so that each is a word's by fewer than 64 places.
    const auto shift = static_cast<unsigned>(exponent + 1);  // 0 to 63
    const UInt128 x = (UInt128{significand >> (63 - shift)} << 64) | ((significand << 1) << shift);
    const UInt128 low = MultiplyToWide(significand, static_cast<std::uint64_t>(kReciprocalOfPi));
    const UInt128 high =
        MultiplyToWide(significand, static_cast<std::uint64_t>(kReciprocalOfPi >> 64));
    const std::uint64_t twice =
        static_cast<std::uint64_t>((high + (low >> 64)) >> 63) >> (63 - shift);
    const std::uint64_t q = (twice + 1) >> 1;
    // |r| < 2^65, so its two's complement modulo 2^128 gives it exactly.
    const UInt128 r = x - TimesPi(q);
    negative = std::uint64_t{0} - static_cast<std::uint64_t>(r >> 127);
    magnitude = Negated(r, negative) << 63;
    quadrant = q;
  }
  return {static_cast<unsigned>(quadrant & 3), (negative & 1) != 0,
          static_cast<std::size_t>(magnitude >> (128 - kFastStepBits)),
          static_cast<std::uint64_t>(magnitude >> 54)};
}

}  // namespace
}  // namespace curvarium::trig
