// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/sine_reduction.h"
#include "core/sine_result.h"
#include "core/sine_tables.h"

// The evaluation on whole 128-bit integers (a fraction times 2^128) to within 2^-92, from the
// table of step 2^-10: for t < 2^-10 every term of the series but t itself and z / 2 needs only
// one word.
// Only the sine and cosine files include it; the unnamed namespace keeps its names local to
// each of them, so that the compiler joins the parts as it would within one file.
namespace curvarium::trig {
namespace {

// a * b / 2^128 from three of the four word products: below the exact value by less than
// three units.
[[gnu::always_inline]] inline UInt128 MultiplyHigh(UInt128 a, UInt128 b) {
  const std::uint64_t a_high = static_cast<std::uint64_t>(a >> 64);
  const std::uint64_t a_low = static_cast<std::uint64_t>(a);
  const std::uint64_t b_high = static_cast<std::uint64_t>(b >> 64);
  const std::uint64_t b_low = static_cast<std::uint64_t>(b);
  return UInt128{a_high} * b_high + ((UInt128{a_high} * b_low) >> 64) +
         ((UInt128{a_low} * b_high) >> 64);
}

// t^2 / 2^128 for t below 2^127, from two word products: below the exact value by less than
// three units.
[[gnu::always_inline]] inline UInt128 Square(UInt128 t) {
  const std::uint64_t high = static_cast<std::uint64_t>(t >> 64);
  return UInt128{high} * high + (((UInt128{high} * static_cast<std::uint64_t>(t)) >> 64) << 1);
}

// One-word series: the sum over k < count of (-1)^k z^k / (2k + first)! times
// 2^(64 + scale), z given as z * 2^(64 + z_scale).
constexpr std::array<std::uint64_t, kLastFactorial + 1> MakeWordCoefficients(unsigned scale) {
  std::array<std::uint64_t, kLastFactorial + 1> scaled{};
  for (std::size_t m = 2; m <= kLastFactorial; ++m) {
    const Fixed<kTableWords> shifted = ShiftLeft(kInverseFactorials[m], scale);
    if (ShiftRight(shifted, scale) == kInverseFactorials[m]) scaled[m] = shifted.words[0];
  }
  return scaled;
}

struct WordSeries {
  std::array<std::uint64_t, kLastFactorial + 1> coefficients;
  std::size_t first;
  std::size_t count;

  [[gnu::always_inline]] std::uint64_t At(std::uint64_t z_word, unsigned z_scale) const {
    std::uint64_t sum = coefficients[2 * (count - 1) + first];
    for (std::size_t k = count - 1; k-- > 0;) {
      sum = coefficients[2 * k + first] - (MultiplyWords(z_word, sum) >> z_scale);
    }
    return sum;
  }
};

// 1/3! - z/5! + z^2/7! times 2^66, and 1/4! - z/6! + z^2/8! times 2^68, for z < 2^-20;
// 1/5! - z/7! + z^2/9! times 2^70 for z < 2^-14.
inline constexpr WordSeries kSineSeries{MakeWordCoefficients(2), 3, 3};
inline constexpr WordSeries kVersineSeries{MakeWordCoefficients(4), 4, 3};
inline constexpr WordSeries kSmallSineTail{MakeWordCoefficients(6), 5, 3};

inline constexpr UInt128 kOneSixth = ~UInt128{0} / 6;

// sin t and 1 - cos t for t < 2^-10, z = t^2.
[[gnu::always_inline]] inline UInt128 FastSine(UInt128 t, UInt128 z) {
  const std::uint64_t z84 = static_cast<std::uint64_t>((z << 20) >> 64);
  const std::uint64_t t74 = static_cast<std::uint64_t>(t >> 54);
  // t z (1/3! - ...) * 2^(74 + 20 + 66 - 64) = * 2^96
  const std::uint64_t cubic = MultiplyWords(MultiplyWords(t74, z84), kSineSeries.At(z84, 20));
  return t - (UInt128{cubic} << 32);
}

[[gnu::always_inline]] inline UInt128 FastVersine(UInt128 z) {
  const std::uint64_t z84 = static_cast<std::uint64_t>((z << 20) >> 64);
  // z^2 * 2^104 times (1/4! - ...) * 2^68 is z^2 (...) * 2^172
  const UInt128 quartic = UInt128{MultiplyWords(z84, z84)} * kVersineSeries.At(z84, 20);
  return (z >> 1) - (quartic >> 44);
}

// sin t for t in [1/2, 1) standing for t * 2^-shift < 2^-10: t - t z / 3! to 128 bits, the
// rest t z^2 (1/5! - ...) on words.
inline UInt128 NormalisedSine(UInt128 t, int shift) {
  const UInt128 z = Square(t) >> (2 * shift);
  const UInt128 cubic = MultiplyHigh(MultiplyHigh(t, z), kOneSixth);
  const std::uint64_t z78 = static_cast<std::uint64_t>((z << 14) >> 64);
  const std::uint64_t z92 = MultiplyWords(z78, z78);
  // t z^2 * 2^(64 + 92 - 64), times (1/5! - ...) * 2^70, is t z^2 (...) * 2^98
  const std::uint64_t tail = MultiplyWords(MultiplyWords(static_cast<std::uint64_t>(t >> 64), z92),
                                           kSmallSineTail.At(z78, 14));
  return t - cubic + (UInt128{tail} << 30);
}

// The results lie within kFastError units (2^-92) of the exact value: a few units from each
// 128-bit step, about 2^-94 from the words of z^2 and the series.
inline constexpr std::uint64_t kFastError = std::uint64_t{1} << 36;

[[gnu::always_inline]] inline Rounded Round128(UInt128 value, int scale) {
  const int zeros = std::countl_zero(static_cast<std::uint64_t>(value >> 64));
  return RoundNormal128(value << zeros, scale - zeros, kFastError << zeros);
}

struct SineAndVersine {
  UInt128 sine;
  UInt128 versine;
};

// sin and 1 - cos of a + t, a = index / 1024 >= 1/1024, t < 2^-10, as fractions:
// sin(a + t) = sin a + cos a sin t - sin a (1 - cos t) and
// 1 - cos(a + t) = (1 - cos a) + (1 - cos t) - (1 - cos a)(1 - cos t) + sin a sin t.
[[gnu::always_inline]] inline SineAndVersine TableSineAndVersine128(UInt128 magnitude) {
  const FastEntry& entry = kFastTable[magnitude >> (128 - kFastStepBits)];
  const UInt128 t = magnitude & (~UInt128{0} >> kFastStepBits);
  const UInt128 z = Square(t);
  const UInt128 sine_t = FastSine(t, z);
  const UInt128 versine_t = FastVersine(z);
  return {entry.sine() + MultiplyHigh(UInt128{0} - entry.versine(), sine_t) -
              MultiplyHigh(entry.sine(), versine_t),
          entry.versine() + versine_t + MultiplyHigh(entry.sine(), sine_t) -
              MultiplyHigh(entry.versine(), versine_t)};
}

// One of sin(a + t) and cos(a + t), as cosine_mask is 0 or all ones, as a fraction:
// p + q sin t - p (1 - cos t) with (p, q) = (sin a, cos a) or (cos a, -sin a).
[[gnu::always_inline]] inline UInt128 TableSineOrCosine128(UInt128 magnitude, UInt128 cosine_mask) {
  const FastEntry& entry = kFastTable[magnitude >> (128 - kFastStepBits)];
  const UInt128 t = magnitude & (~UInt128{0} >> kFastStepBits);
  const UInt128 z = Square(t);
  const UInt128 sine_t = FastSine(t, z);
  const UInt128 versine_t = FastVersine(z);
  const UInt128 cosine_a = UInt128{0} - entry.versine();
  const UInt128 p = entry.sine() ^ ((entry.sine() ^ cosine_a) & cosine_mask);
  const UInt128 q = cosine_a ^ ((cosine_a ^ entry.sine()) & cosine_mask);
  const UInt128 q_sine_t = (MultiplyHigh(q, sine_t) ^ cosine_mask) - cosine_mask;
  return p + q_sine_t - MultiplyHigh(p, versine_t);
}

// 1 - versine lies in [0.7, 1): as a fraction it is 2^128 - versine.
[[gnu::always_inline]] inline Rounded CosineFromVersine128(UInt128 versine) {
  return RoundNormal128(UInt128{0} - versine, 0, kFastError);
}

inline Rounded Sine128(UInt128 magnitude) {
  if (magnitude >> (128 - kFastStepBits) == 0) {
    // t normalised to [1/2, 1), so the result has full relative precision however small t is.
    const int shift = std::countl_zero(static_cast<std::uint64_t>(magnitude >> 64));
    return Round128(NormalisedSine(magnitude << shift, shift), -shift);
  }
  return Round128(TableSineAndVersine128(magnitude).sine, 0);
}

inline Rounded Cosine128(UInt128 magnitude) {
  if (magnitude >> (128 - kFastStepBits) == 0) {
    // 1 - cos t for t < 2^-10.
    return CosineFromVersine128(FastVersine(Square(magnitude)));
  }
  return CosineFromVersine128(TableSineAndVersine128(magnitude).versine);
}

inline Rounded Magnitude128(bool cosine, UInt128 magnitude) {
  return cosine ? Cosine128(magnitude) : Sine128(magnitude);
}

[[gnu::always_inline]] inline FastPair SineAndCosine128(ExtendedBits x) {
  const int exponent = x.exponent - kBias;
  if (exponent < kFastLowestExponent || exponent > 62) return {};
  const Reduced reduced = Reduce(x.significand, exponent);
  if (reduced.magnitude >> (128 - kFastStepBits) == 0) return {};
  const SineAndVersine values = TableSineAndVersine128(reduced.magnitude);
  return PairFromRemainder(x, reduced.quadrant, reduced.negative, Round128(values.sine, 0),
                           CosineFromVersine128(values.versine));
}

[[gnu::always_inline]] inline FastSingle SineOrCosine128(TrigFunction function, ExtendedBits x) {
  const int exponent = x.exponent - kBias;
  if (exponent < kFastLowestExponent || exponent > 62) return {};
  const Reduced reduced = Reduce(x.significand, exponent);
  if (reduced.magnitude >> (128 - kFastStepBits) == 0) return {};
  const FromRemainder place =
      ResultFromRemainder(function, reduced.quadrant, reduced.negative, x.negative);
  const Rounded result =
      Round128(TableSineOrCosine128(reduced.magnitude, UInt128{0} - place.cosine_of_r), 0);
  return {true, result.certain, place.negative, result.nearest.exponent,
          result.nearest.significand};
}

}  // namespace
}  // namespace curvarium::trig
