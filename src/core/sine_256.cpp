// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sine_256.h"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/sine_result.h"
#include "core/sine_tables.h"

namespace curvarium::trig {

namespace {

// The evaluation on fixed-point numbers of W words, from the table of step 1/64 (sine_tables.h).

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
Fixed<W + 1> Widen(const Fixed<W>& value) {
  Fixed<W + 1> wide;
  for (std::size_t k = 0; k < W; ++k) wide.words[k] = value.words[k];
  return wide;
}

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

}  // namespace

Rounded Magnitude256(bool cosine, UInt128 magnitude) {
  return cosine ? CosineOfMagnitude<4>(magnitude) : SineOfMagnitude<4>(magnitude);
}

}  // namespace curvarium::trig
