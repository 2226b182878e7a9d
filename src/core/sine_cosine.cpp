// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sine_cosine.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/fixed_point.h"

namespace curvarium {

namespace {

constexpr int kBias = 16383;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// The 66-bit pi the reduction uses is kPi * 2^-64, so pi / 2 is kPi * 2^-65.
constexpr UInt128 kPi = (UInt128{0x3} << 64) | 0x243F6A8885A308D3;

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
constexpr UInt128 kReciprocalOfPi = ReciprocalOfPi();

// Below 2^-40 the sine is its argument and the cosine 1 after rounding to 64 bits: the next
// terms of their series lie far inside half a unit in the last place.
constexpr int kTinyExponent = -40;
constexpr UInt128 kTinyMagnitude = UInt128{1} << (128 + kTinyExponent);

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
  const UInt128 low = UInt128{significand} * static_cast<std::uint64_t>(kReciprocalOfPi);
  const UInt128 high = UInt128{significand} * static_cast<std::uint64_t>(kReciprocalOfPi >> 64);
  std::uint64_t q = static_cast<std::uint64_t>((high + (low >> 64)) >> (126 - exponent));
  // The true remainder is below 2 kPi, so arithmetic modulo 2^128 finds it exactly.
  UInt128 remainder = x - UInt128{q} * kPi;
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

// sin(i / 64), 1 - cos(i / 64) and cos(i / 64) (this one for i >= 1) for the arguments up to
// pi / 4, each within 2^-300 of the exact value, from their series in 320-bit arithmetic.
constexpr std::size_t kTableWords = 4;
constexpr std::size_t kBuildWords = 5;
constexpr unsigned kTableStepBits = 6;
constexpr std::size_t kTableSize = 51;

struct TableEntry {
  Fixed<kTableWords> sine;
  Fixed<kTableWords> versine;
  Fixed<kTableWords> cosine;
};

constexpr TableEntry MakeEntry(std::size_t i, unsigned step_bits) {
  Fixed<kBuildWords> a;
  a.words[0] = std::uint64_t{i} << (64 - step_bits);
  const Fixed<kBuildWords> a2 = Multiply(a, a);
  Fixed<kBuildWords> term = a;
  Fixed<kBuildWords> sine = a;
  for (std::uint64_t n = 2; term != Fixed<kBuildWords>{}; n += 2) {
    term = Divide(Multiply(term, a2), n * (n + 1));
    sine = (n / 2) % 2 ? Subtract(sine, term) : Add(sine, term);
  }
  term = Divide(a2, 2);
  Fixed<kBuildWords> versine = term;
  for (std::uint64_t n = 3; term != Fixed<kBuildWords>{}; n += 2) {
    term = Divide(Multiply(term, a2), n * (n + 1));
    versine = (n / 2) % 2 ? Subtract(versine, term) : Add(versine, term);
  }
  return {Truncate<kTableWords>(sine), Truncate<kTableWords>(versine),
          Truncate<kTableWords>(Subtract(Fixed<kBuildWords>{}, versine))};
}

constexpr std::array<TableEntry, kTableSize> MakeTable() {
  std::array<TableEntry, kTableSize> table{};
  for (std::size_t i = 0; i < kTableSize; ++i) table[i] = MakeEntry(i, kTableStepBits);
  return table;
}
constexpr std::array<TableEntry, kTableSize> kTable = MakeTable();

// 1 / m! for m up to kLastFactorial (0 for m < 2, which are not used).
constexpr std::size_t kLastFactorial = 29;
constexpr std::array<Fixed<kTableWords>, kLastFactorial + 1> MakeInverseFactorials() {
  std::array<Fixed<kTableWords>, kLastFactorial + 1> inverse{};
  Fixed<kBuildWords> value;
  value.words[0] = kIntegerBit;
  for (std::uint64_t m = 2; m <= kLastFactorial; ++m) {
    if (m > 2) value = Divide(value, m);
    inverse[m] = Truncate<kTableWords>(value);
  }
  return inverse;
}
constexpr std::array<Fixed<kTableWords>, kLastFactorial + 1> kInverseFactorials =
    MakeInverseFactorials();

// Terms of the series of sin t / t and (1 - cos t) / t^2 for t < 1/64: the first term left out
// is below 2^-140 (128 bits) or 2^-265 (256 bits).
template <std::size_t W>
constexpr std::size_t kTerms = W == 2 ? 7 : 13;
static_assert(2 * (kTerms<kTableWords> - 1) + 3 <= kLastFactorial);

// Every result below lies within kErrorUnits units of its last word of the exact value: each
// cut product, table value and coefficient adds less than one unit, and the series' tails less
// than one more.
constexpr std::uint64_t kErrorUnits = 16;

// The sum over k < kTerms of (-1)^k z^k / (2k + first)!, z < 2^-12, by Horner's rule.
template <std::size_t W>
Fixed<W> AlternatingSeries(const Fixed<W>& z, std::size_t first) {
  std::size_t k = kTerms<W> - 1;
  Fixed<W> sum = Truncate<W>(kInverseFactorials[2 * k + first]);
  while (k-- > 0) sum = Subtract(Truncate<W>(kInverseFactorials[2 * k + first]), Multiply(z, sum));
  return sum;
}

// t - t z (1/3! - z/5! + ...) = sin t, where z is t^2 scaled as t is.
template <std::size_t W>
Fixed<W> SineSeries(const Fixed<W>& t, const Fixed<W>& z) {
  return Subtract(t, Multiply(t, Multiply(z, AlternatingSeries(z, 3))));
}

template <std::size_t W>
Fixed<W> FromUInt128(UInt128 value) {
  Fixed<W> fixed;
  fixed.words[0] = static_cast<std::uint64_t>(value >> 64);
  fixed.words[1] = static_cast<std::uint64_t>(value);
  return fixed;
}

template <std::size_t W>
Fixed<W + 1> Widen(const Fixed<W>& value) {
  Fixed<W + 1> wide;
  for (std::size_t k = 0; k < W; ++k) wide.words[k] = value.words[k];
  return wide;
}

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

constexpr ExtendedBits kOne{false, kBias, kIntegerBit};

struct Rounded {
  ExtendedBits nearest;
  bool certain;  // every value within the error bound rounds to the same result
};

// Rounds value * 2^scale, whose distance from the exact result is below kErrorUnits units of
// word W - 1 (value has one word more than the working precision W).
template <std::size_t W>
Rounded RoundWithin(const Fixed<W + 1>& value, int scale) {
  Fixed<W + 1> error;
  error.words[W - 1] = kErrorUnits;
  const ExtendedBits nearest = RoundToNearest(value, scale);
  const bool certain = RoundToNearest(Subtract(value, error), scale) == nearest &&
                       RoundToNearest(Add(value, error), scale) == nearest;
  return {nearest, certain};
}

template <std::size_t W>
Rounded SineOfMagnitude(UInt128 magnitude) {
  const std::size_t index = static_cast<std::size_t>(magnitude >> (128 - kTableStepBits));
  if (index == 0) {
    // sin t = t (1 - t^2/3! + ...) worked out on t normalised to [1/2, 1), so the result has
    // the full relative precision however small t is.
    const int shift = std::countl_zero(static_cast<std::uint64_t>(magnitude >> 64));
    const Fixed<W> t = FromUInt128<W>(magnitude << shift);
    const Fixed<W> z = ShiftRight(Multiply(t, t), 2 * shift);
    return RoundWithin<W>(Widen(SineSeries(t, z)), -shift);
  }
  // sin(a + t) = sin a + cos a sin t - sin a (1 - cos t), a = index / 64.
  const TableEntry& entry = kTable[index];
  const Fixed<W> t = FromUInt128<W>(magnitude & (~UInt128{0} >> kTableStepBits));
  const Fixed<W> z = Multiply(t, t);
  const Fixed<W> sine_a = Truncate<W>(entry.sine);
  const Fixed<W> sum = Add(sine_a, Multiply(Truncate<W>(entry.cosine), SineSeries(t, z)));
  const Fixed<W> versine_t = Multiply(z, AlternatingSeries(z, 2));
  return RoundWithin<W>(Widen(Subtract(sum, Multiply(sine_a, versine_t))), 0);
}

template <std::size_t W>
Rounded CosineOfMagnitude(UInt128 magnitude) {
  // 1 - cos(a + t) = (1 - cos a) + (1 - cos t) - (1 - cos a)(1 - cos t) + sin a sin t.
  const TableEntry& entry = kTable[magnitude >> (128 - kTableStepBits)];
  const Fixed<W> t = FromUInt128<W>(magnitude & (~UInt128{0} >> kTableStepBits));
  const Fixed<W> z = Multiply(t, t);
  const Fixed<W> versine_a = Truncate<W>(entry.versine);
  const Fixed<W> versine_t = Multiply(z, AlternatingSeries(z, 2));
  const Fixed<W> sum =
      Add(Add(versine_a, versine_t), Multiply(Truncate<W>(entry.sine), SineSeries(t, z)));
  const Fixed<W> versine = Subtract(sum, Multiply(versine_a, versine_t));
  // (1 - versine) / 2 is exact in one word more, and below 1.
  Fixed<W + 1> half;
  half.words[0] = kIntegerBit;
  return RoundWithin<W>(Subtract(half, ShiftRight(Widen(versine), 1)), 1);
}

// Nearly every call is decided by a faster evaluation on whole 128-bit integers (a fraction
// times 2^128) to within 2^-92, from a table of step 2^-10: for t < 2^-10 every term of the
// series but t itself and z / 2 needs only one word.
constexpr unsigned kFastStepBits = 10;
constexpr std::size_t kFastTableSize = 805;  // i / 1024 up to pi / 4

// sin a and cos a as fractions, in this order so that either is picked by an index; cos 0 = 1
// is not held (its fraction wraps to 0).
struct FastEntry {
  std::array<UInt128, 2> values;

  constexpr UInt128 sine() const { return values[0]; }
  constexpr UInt128 versine() const { return UInt128{0} - values[1]; }  // 1 - cos a
};

constexpr UInt128 ToUInt128(const Fixed<kTableWords>& value) {
  return (UInt128{value.words[0]} << 64) | value.words[1];
}

// Each entry from kTable's every 16th or from the one before it and the step h = 2^-10:
// sin(a + h) = sin a + cos a sin h - sin a (1 - cos h) and
// 1 - cos(a + h) = (1 - cos a) + (1 - cos h) - (1 - cos a)(1 - cos h) + sin a sin h.
// cos 0 = 1 is not held, so the first step is h's own entry.
constexpr std::array<FastEntry, kFastTableSize> MakeFastTable() {
  std::array<FastEntry, kFastTableSize> table{};
  const TableEntry step = MakeEntry(1, kFastStepBits);
  constexpr std::size_t kPerCoarse = std::size_t{1} << (kFastStepBits - kTableStepBits);
  TableEntry entry{};
  for (std::size_t i = 0; i < kFastTableSize; ++i) {
    if (i % kPerCoarse == 0) {
      entry = kTable[i / kPerCoarse];
    } else if (i == 1) {
      entry = step;
    } else {
      const Fixed<kTableWords> sine = Subtract(Add(entry.sine, Multiply(entry.cosine, step.sine)),
                                               Multiply(entry.sine, step.versine));
      const Fixed<kTableWords> versine =
          Subtract(Add(Add(entry.versine, step.versine), Multiply(entry.sine, step.sine)),
                   Multiply(entry.versine, step.versine));
      entry = {sine, versine, Subtract(Fixed<kTableWords>{}, versine)};
    }
    table[i] = {{ToUInt128(entry.sine), UInt128{0} - ToUInt128(entry.versine)}};
  }
  return table;
}
constexpr std::array<FastEntry, kFastTableSize> kFastTable = MakeFastTable();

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

[[gnu::always_inline]] inline std::uint64_t MultiplyWords(std::uint64_t a, std::uint64_t b) {
  return static_cast<std::uint64_t>((UInt128{a} * b) >> 64);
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
constexpr WordSeries kSineSeries{MakeWordCoefficients(2), 3, 3};
constexpr WordSeries kVersineSeries{MakeWordCoefficients(4), 4, 3};
constexpr WordSeries kSmallSineTail{MakeWordCoefficients(6), 5, 3};

constexpr UInt128 kOneSixth = ~UInt128{0} / 6;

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
UInt128 NormalisedSine(UInt128 t, int shift) {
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
constexpr std::uint64_t kFastError = std::uint64_t{1} << 36;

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

Rounded Sine128(UInt128 magnitude) {
  if (magnitude >> (128 - kFastStepBits) == 0) {
    // t normalised to [1/2, 1), so the result has full relative precision however small t is.
    const int shift = std::countl_zero(static_cast<std::uint64_t>(magnitude >> 64));
    return Round128(NormalisedSine(magnitude << shift, shift), -shift);
  }
  return Round128(TableSineAndVersine128(magnitude).sine, 0);
}

Rounded Cosine128(UInt128 magnitude) {
  if (magnitude >> (128 - kFastStepBits) == 0) {
    // 1 - cos t for t < 2^-10.
    return CosineFromVersine128(FastVersine(Square(magnitude)));
  }
  return CosineFromVersine128(TableSineAndVersine128(magnitude).versine);
}

Rounded Magnitude128(bool cosine, UInt128 magnitude) {
  return cosine ? Cosine128(magnitude) : Sine128(magnitude);
}

[[gnu::noinline]] Rounded Magnitude256(bool cosine, UInt128 magnitude) {
  return cosine ? CosineOfMagnitude<4>(magnitude) : SineOfMagnitude<4>(magnitude);
}

// x reduced: sin x = sin(r + q pi / 2) is +-sin r for even q and +-cos r for odd q, and
// cos x = sin(x + pi / 2). Special arguments are answered in `special`.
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

// The result for `function` from |sin r| or |cos r| as its quadrant asks.
Rounded Signed(TrigFunction function, ExtendedBits x, const Reduced& reduced, const Rounded& sine_r,
               const Rounded& cosine_r) {
  const unsigned quadrant = reduced.quadrant + (function == TrigFunction::kCosine ? 1 : 0);
  const bool cosine_of_r = quadrant & 1;
  bool negative = quadrant & 2;
  if (!cosine_of_r) negative ^= reduced.negative;
  if (function == TrigFunction::kSine) negative ^= x.negative;
  const Rounded& magnitude = cosine_of_r ? cosine_r : sine_r;
  return {{negative, magnitude.nearest.exponent, magnitude.nearest.significand}, magnitude.certain};
}

bool NeedsCosineOfR(TrigFunction function, const Reduced& reduced) {
  return ((reduced.quadrant + (function == TrigFunction::kCosine ? 1 : 0)) & 1) != 0;
}

Rounded Evaluate(TrigFunction function, ExtendedBits x, TrigPrecision precision) {
  const Placed placed = Place(x);
  if (placed.is_special) {
    return function == TrigFunction::kSine ? placed.special_sine : placed.special_cosine;
  }
  const Reduced& reduced = placed.reduced;
  const bool cosine_of_r = NeedsCosineOfR(function, reduced);
  Rounded magnitude;
  if (reduced.magnitude < kTinyMagnitude) {
    magnitude = {cosine_of_r ? kOne : RoundToNearest(FromUInt128<2>(reduced.magnitude), 0), true};
  } else if (precision == TrigPrecision::k128) {
    magnitude = Magnitude128(cosine_of_r, reduced.magnitude);
  } else {
    magnitude = Magnitude256(cosine_of_r, reduced.magnitude);
  }
  return Signed(function, x, reduced, magnitude, magnitude);
}

// 128 bits decide nearly every rounding; 256 bits the rest. The chance that an argument
// needs more is far below one in the whole 80-bit range.
ExtendedBits Decide(TrigFunction function, ExtendedBits x) {
  const Rounded fast = Evaluate(function, x, TrigPrecision::k128);
  if (fast.certain) [[likely]]
    return fast.nearest;
  return Evaluate(function, x, TrigPrecision::k256).nearest;
}

// The common case on one path: |x| in [2^-10, 2^63) whose remainder r has |r| >= 2^-10,
// which holds for all but about one in a thousand of the generators' arguments. sin r and
// cos r come from one table evaluation in 128 bits and are placed by the quadrant with masks,
// not branches, since the quadrant is as good as random from one call to the next.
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

constexpr int kFastLowestExponent = -static_cast<int>(kFastStepBits);

// a where mask is 0, b where it is all ones.
[[gnu::always_inline]] inline std::uint64_t Select(std::uint64_t mask, std::uint64_t a,
                                                   std::uint64_t b) {
  return (a & ~mask) | (b & mask);
}

// sin x and cos x from sin r and cos r.
[[gnu::always_inline]] inline FastPair PairFromRemainder(ExtendedBits x, unsigned quadrant,
                                                         bool r_negative, const Rounded& sine_r,
                                                         const Rounded& cosine_r) {
  // sin x is +-sin r for even q and +-cos r for odd q; cos x the other one.
  const std::uint64_t odd = std::uint64_t{0} - (quadrant & 1);
  FastPair pair;
  pair.applies = true;
  pair.sine_certain = Select(odd, sine_r.certain, cosine_r.certain) != 0;
  pair.cosine_certain = Select(odd, cosine_r.certain, sine_r.certain) != 0;
  pair.sine_negative = ((quadrant >> 1) ^ (~odd & r_negative) ^ x.negative) & 1;
  pair.cosine_negative = (((quadrant + 1) >> 1) ^ (odd & r_negative)) & 1;
  pair.sine_exponent =
      static_cast<std::uint16_t>(Select(odd, sine_r.nearest.exponent, cosine_r.nearest.exponent));
  pair.cosine_exponent =
      static_cast<std::uint16_t>(Select(odd, cosine_r.nearest.exponent, sine_r.nearest.exponent));
  pair.sine_significand = Select(odd, sine_r.nearest.significand, cosine_r.nearest.significand);
  pair.cosine_significand = Select(odd, cosine_r.nearest.significand, sine_r.nearest.significand);
  return pair;
}

[[gnu::always_inline]] inline FastPair FastSineAndCosine(ExtendedBits x) {
  const int exponent = x.exponent - kBias;
  if (exponent < kFastLowestExponent || exponent > 62) return {};
  const Reduced reduced = Reduce(x.significand, exponent);
  if (reduced.magnitude >> (128 - kFastStepBits) == 0) return {};
  const SineAndVersine values = TableSineAndVersine128(reduced.magnitude);
  return PairFromRemainder(x, reduced.quadrant, reduced.negative, Round128(values.sine, 0),
                           CosineFromVersine128(values.versine));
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

[[gnu::always_inline]] inline FastSingle FastSineOrCosine(TrigFunction function, ExtendedBits x) {
  const int exponent = x.exponent - kBias;
  if (exponent < kFastLowestExponent || exponent > 62) return {};
  const Reduced reduced = Reduce(x.significand, exponent);
  if (reduced.magnitude >> (128 - kFastStepBits) == 0) return {};
  const bool cosine = function == TrigFunction::kCosine;
  const unsigned quadrant = reduced.quadrant + cosine;
  const unsigned cosine_of_r = quadrant & 1;
  const Rounded result =
      Round128(TableSineOrCosine128(reduced.magnitude, UInt128{0} - cosine_of_r), 0);
  const bool negative =
      ((quadrant >> 1) ^ (~cosine_of_r & reduced.negative) ^ (!cosine & x.negative)) & 1;
  return {true, result.certain, negative, result.nearest.exponent, result.nearest.significand};
}

// -value where mask is all ones, value where it is 0, modulo 2^128; on words, since the
// compiler makes a multiplication of a mask widened to 128 bits.
[[gnu::always_inline]] inline UInt128 Negated(UInt128 value, std::uint64_t mask) {
  const std::uint64_t high = static_cast<std::uint64_t>(value >> 64) ^ mask;
  const std::uint64_t low = static_cast<std::uint64_t>(value) ^ mask;
  return ((UInt128{high} << 64) | low) + (mask & 1);
}

// A cheaper first evaluation on the same domain as FastSineAndCosine, to within 2^-82, which
// decides all but about one rounding in ten thousand; the rest go on to the evaluations above.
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
    const UInt128 low = UInt128{significand} * static_cast<std::uint64_t>(kReciprocalOfPi);
    const UInt128 high = UInt128{significand} * static_cast<std::uint64_t>(kReciprocalOfPi >> 64);
    const std::uint64_t twice =
        static_cast<std::uint64_t>((high + (low >> 64)) >> 63) >> (63 - shift);
    const std::uint64_t q = (twice + 1) >> 1;
    // |r| < 2^65, so its two's complement modulo 2^128 gives it exactly.
    const UInt128 r = x - UInt128{q} * kPi;
    negative = std::uint64_t{0} - static_cast<std::uint64_t>(r >> 127);
    magnitude = Negated(r, negative) << 63;
    quadrant = q;
  }
  return {static_cast<unsigned>(quadrant & 3), (negative & 1) != 0,
          static_cast<std::size_t>(magnitude >> (128 - kFastStepBits)),
          static_cast<std::uint64_t>(magnitude >> 54)};
}

// p (1 - v) + q (t - w) with v = 1 - cos t and w = t - sin t is sin(a + t) for (p, q) =
// (sin a, cos a) and cos(a + t) for (p, q) = (cos a, -sin a). v and w need single words only.
struct SmallTerms {
  std::uint64_t versine;    // v * 2^85, within 6 units
  std::uint64_t sine_rest;  // w * 2^96, within 6 units
};

// The coefficients scaled as SmallTermsOf uses them: 2^66 / 3!, 2^46 / 5!, 2^26 / 7!,
// 2^45 / 4!, 2^25 / 6!.
constexpr std::uint64_t kThird66 = static_cast<std::uint64_t>((UInt128{1} << 66) / 6);
constexpr std::uint64_t kFifth46 = (std::uint64_t{1} << 46) / 120;
constexpr std::uint64_t kSeventh26 = (std::uint64_t{1} << 26) / 5040;
constexpr std::uint64_t kFourth45 = (std::uint64_t{1} << 45) / 24;
constexpr std::uint64_t kSixth25 = (std::uint64_t{1} << 25) / 720;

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
  const UInt128 q_t = UInt128{q_high} * t + MultiplyWords(q_low, t);
  const UInt128 odd = (q_t >> 10) - ((UInt128{q_high} * small.sine_rest) >> 32);
  const UInt128 even = p - ((UInt128{p_high} * small.versine) >> 21);
  return even + Negated(odd, q_negative);
}

// The error bound of Combine with a margin of more than three, in units of 2^-128.
constexpr std::uint64_t kFirstError = std::uint64_t{1} << 48;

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
  const bool cosine = function == TrigFunction::kCosine;
  const unsigned quadrant = reduced.quadrant + cosine;
  const unsigned cosine_of_r = quadrant & 1;
  const std::array<UInt128, 2>& table = kFastTable[reduced.index].values;
  const Rounded result =
      RoundFirst(Combine(table[cosine_of_r], table[cosine_of_r ^ 1], std::uint64_t{0} - cosine_of_r,
                         reduced.t, SmallTermsOf(reduced.t)));
  const bool negative =
      ((quadrant >> 1) ^ (~cosine_of_r & reduced.negative) ^ (!cosine & x.negative)) & 1;
  return {true, result.certain, negative, result.nearest.exponent, result.nearest.significand};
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

// The 128-bit evaluations where the first one cannot decide; out of line, as they are rare.
[[gnu::noinline]] ExtendedBits Decide128(TrigFunction function, ExtendedBits x) {
  const FastSingle fast = FastSineOrCosine(function, x);
  if (fast.applies && fast.certain) [[likely]]
    return fast.Bits();
  return Decide(function, x);
}

[[gnu::noinline]] SineAndCosineBits DecidePair128(ExtendedBits x) {
  const FastPair fast = FastSineAndCosine(x);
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
    const FastSingle fast = FastSineOrCosine(function, x);
    if (fast.applies) return fast.certain ? std::optional(fast.Bits()) : std::nullopt;
  }
  const Rounded result = Evaluate(function, x, precision);
  if (!result.certain) return std::nullopt;
  return result.nearest;
}

}  // namespace curvarium
