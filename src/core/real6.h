// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/errors.h"
#include "core/extended.h"

namespace curvarium {

// The 6-byte real storage type: 40-bit significand (39 stored fraction bits), exponent range
// 2^-128 .. 2^126, no denormals. Every store rounds the 80-bit value by its first dropped bit
// (half up on the magnitude), flushes magnitudes below 2^-128 to 0 and raises "Floating point
// overflow" above the largest value.
//
// It has no arithmetic of its own: it only widens (exactly) to long double, so every
// expression built from Real6 values is evaluated in 80-bit precision.
class Real6 {
 public:
  constexpr Real6() = default;
  explicit Real6(long double value) : held_(Round(value)) {}

  operator long double() const { return held_; }

  // The six bytes of the storage format: biased exponent (129, 0 for zero), then the fraction
  // least significant byte first, the sign in the top bit of the last byte.
  std::array<std::uint8_t, 6> Bytes() const;
  static Real6 FromBytes(const std::array<std::uint8_t, 6>& bytes);

  // The largest magnitude, (2 - 2^-39) * 2^126.
  static long double Largest();
  // The smallest magnitude, 2^-128.
  static long double Smallest();

  // The rounding rule on the full 80-bit representation; the reference for the fast path.
  static double RoundExact(long double value);

 private:
  // A double holds every Real6 value exactly.
  static double Round(long double value) {
    // Narrowing to double first is one 64-bit store; only where that narrowing may have
    // carried onto a Real6 half, or near the range limits, is the 80-bit value examined.
    const double narrowed = static_cast<double>(value);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(narrowed);
    const std::uint32_t exponent = static_cast<std::uint32_t>(bits >> 52) & 0x7FF;
    constexpr std::uint32_t kLowExponent = 1023 - 127;  // 2^-127: a carry stays in range
    constexpr std::uint32_t kHighExponent = 1023 + 125;  // 2^125: a carry stays in range
    if (exponent - kLowExponent <= kHighExponent - kLowExponent && (bits & 0x1FFF) != 0x1000) {
      return std::bit_cast<double>((bits + 0x1000) & ~std::uint64_t{0x1FFF});
    }
    return RoundExact(value);
  }

  double held_ = 0.0;
};

}  // namespace curvarium
