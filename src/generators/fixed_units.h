// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>

#include "core/real6.h"

namespace curvarium::fixed_units {

// Fixed-point values in units of u = 2^-60 held in a signed 64-bit integer. Every Real6 value
// of magnitude at least 2^-21 is a whole number of units (its 40-bit significand ends at
// 2^(e - 39) >= 2^-60), and every magnitude below 4 fits in 62 bits.
inline constexpr int kFractionBits = 60;
inline constexpr std::int64_t kOne = std::int64_t{1} << kFractionBits;

// All ones for a negative value, zero otherwise: the sign as a mask, so that taking it off and
// putting it back costs no branch, whose outcome would be a coin toss.
inline constexpr std::uint64_t SignMask(std::int64_t units) {
  return static_cast<std::uint64_t>(units >> 63);
}
inline constexpr std::uint64_t Magnitude(std::int64_t units) {
  const std::uint64_t sign = SignMask(units);
  return (static_cast<std::uint64_t>(units) ^ sign) - sign;
}
inline constexpr std::int64_t WithSign(std::uint64_t magnitude, std::uint64_t sign) {
  return static_cast<std::int64_t>((magnitude ^ sign) - sign);
}

// x in units when it is a whole number of them and below 4 in magnitude.
inline bool ToUnits(Real6 x, std::int64_t& units) {
  const Extended wide = x;
  const std::uint64_t significand = wide.significand();
  const int exponent = (wide.sign_exponent() & 0x7FFF) - 16383;
  if (significand == 0) {
    units = 0;
    return true;
  }
  // x = significand * 2^(exponent - 63) = significand * 2^(exponent - 3) units; the shift drops
  // only the 24 zero bits below a Real6 significand.
  if (exponent < -21 || exponent > 1) return false;
  const bool negative = (wide.sign_exponent() & 0x8000) != 0;
  units = WithSign(significand >> (3 - exponent), negative ? ~std::uint64_t{0} : 0);
  return true;
}

// The Real6 value of a number of units that is one.
inline Real6 FromUnits(std::int64_t units) {
  if (units == 0) return Real6();
  const std::uint64_t magnitude = Magnitude(units);
  const int zeros = std::countl_zero(magnitude);
  const int biased = 16383 + 63 - zeros - kFractionBits;
  return Real6(Extended::FromBits(static_cast<std::uint16_t>((units < 0 ? 0x8000 : 0) | biased),
                                  magnitude << zeros));
}

// The Real6 store of a value known only to lie strictly within kMargin units of f (|f| below
// 2^62): the stored value in units, or false when not every value of that interval stores to
// the same one, or the value is too small for the argument below.
//
// A magnitude in [2^k, 2^(k+1)) stores to a multiple of q = 2^(k - 39) rounded half up, so
// the values that store to c q are those in [c q - q/2, c q + q/2) and, negated, in
// (-c q - q/2, -c q + q/2]. Adding q/2 (q/2 - 1 to a negative f, a whole number) and masking
// gives c q with its sign and the place of f within its interval; f decides when it lies at
// least kMargin from both ends.
//
// At a power of two 2^k the step below is q/2, so the interval of 2^k reaches down only to
// 2^k - q/4: an |f| at or just above 2^k takes the step of its own binade and needs
// q/4 >= kMargin, which the shortest length below gives. An |f| at or below 2^k may take the
// smaller step (the length of a negative f is taken from |f| - 1, its bits inverted), whose
// interval of 2^k ends inside the true one.
template <std::uint64_t kMargin>
inline bool StoreUnits(std::int64_t f, std::int64_t& stored) {
  static_assert(kMargin > 0);
  // q = 2^(length - 40) >= 4 kMargin.
  constexpr int kShortestLength = 40 + std::bit_width(4 * kMargin - 1);
  const std::uint64_t sign = SignMask(f);
  const std::uint64_t bits = static_cast<std::uint64_t>(f);
  const int length = 64 - std::countl_zero(bits ^ sign);
  // 0 for the lengths refused: one test below refuses both, with one branch.
  const std::uint64_t step = (std::uint64_t{1} << length) >> 40;
  const std::uint64_t shifted = bits + step / 2 + sign;
  const std::uint64_t place = shifted & (step - 1);
  // The place from the lower end: one more for a negative f, whose interval is open there.
  // Refused when below kMargin or above step - kMargin.
  if ((length < kShortestLength) | (place - sign - kMargin > step - 2 * kMargin)) return false;
  stored = static_cast<std::int64_t>(shifted - place);
  return true;
}

}  // namespace curvarium::fixed_units
