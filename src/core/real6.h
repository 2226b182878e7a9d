// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "core/errors.h"
#include "core/extended.h"

namespace curvarium {

// The 6-byte real storage type: 40-bit significand (39 stored fraction bits), exponent range
// 2^-128 .. 2^126, no denormals. Every store rounds the 80-bit value by its first dropped bit
// (half up on the magnitude), flushes magnitudes below 2^-128 to 0 and raises "Floating point
// overflow" above the largest value.
//
// It has no arithmetic of its own: it only widens (exactly) to Extended, so every expression
// built from Real6 values is evaluated in 80-bit precision.
class Real6 {
 public:
  constexpr Real6() = default;
  explicit Real6(Extended value) : held_(Round(value)) {}

#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
  operator Extended() const {
    return held_;
  }

  // The value as a double, which holds every Real6 value exactly.
  double AsDouble() const {
    return held_.ToDouble();
  }
#else
  operator Extended() const {
    return Extended::FromDouble(held_);
  }

  // The value as a double, which holds every Real6 value exactly.
  double AsDouble() const {
    return held_;
  }
#endif

  // The six bytes of the storage format: biased exponent (129, 0 for zero), then the fraction
  // least significant byte first, the sign in the top bit of the last byte.
  std::array<std::uint8_t, 6> Bytes() const;
  static Real6 FromBytes(const std::array<std::uint8_t, 6>& bytes);

  // The largest magnitude, (2 - 2^-39) * 2^126.
  static Extended Largest();
  // The smallest magnitude, 2^-128.
  static Extended Smallest();

  // The rounding rule on the full 80-bit representation; the reference for the fast path of the
  // x87 build, which calls it only near a Real6 half or the range limits.
  static double RoundExact(Extended value);

 private:
  static constexpr int kExtendedBias = 16383;
  static constexpr int kSmallestExponent = -128;
  static constexpr int kLargestExponent = 126;
  static constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 39) - 1;
  // The bits of an 80-bit significand below the 40 a Real6 keeps.
  static constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << 24) - 1;

  // The double (1 + fraction * 2^-39) * 2^exponent with the sign.
  static double DoubleOf(bool negative, int exponent, std::uint64_t fraction) {
    return std::bit_cast<double>(std::uint64_t{negative} << 63 |
                                 std::uint64_t(exponent + 1023) << 52 | fraction << 13);
  }

  // The rounding rule on the fields of the 80-bit value, as a double.
  static double RoundFields(std::uint16_t sign_exponent, std::uint64_t significand) {
    const int biased = sign_exponent & 0x7FFF;
    if (biased == 0x7FFF) {
      if ((significand << 1) != 0) ThrowInvalidOperation();  // NaN
      ThrowOverflow();                                       // infinity
    }
    // Zero and 80-bit denormals lie far below 2^-128.
    if (biased == 0 || significand == 0) return 0.0;

    std::uint64_t kept = significand >> 24;  // 40 bits, leading 1 at bit 39
    int exponent = biased - kExtendedBias;
    if ((significand >> 23) & 1) {
      ++kept;
      if (kept == (std::uint64_t{1} << 40)) {
        kept >>= 1;
        ++exponent;
      }
    }
    if (exponent < kSmallestExponent) return 0.0;
    if (exponent > kLargestExponent) ThrowOverflow();
    return DoubleOf((sign_exponent & 0x8000) != 0, exponent, kept & kFractionMask);
  }

#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
  // The software arithmetic holds the rounded value as its 80-bit fields, so that widening
  // costs nothing: a 40-bit significand with the format's exponent and sign.
  using Held = Extended;

  static Extended Round(Extended value) {
    const std::uint16_t sign_exponent = value.sign_exponent();
    const std::uint64_t significand = value.significand();
    // A normal value whose exponent stays in range even when the rounding carries.
    constexpr int kLowest = kExtendedBias + kSmallestExponent;
    constexpr unsigned kSpan = kLargestExponent - 1 - kSmallestExponent;
    if ((significand >> 63) != 0 &&
        static_cast<unsigned>((sign_exponent & 0x7FFF) - kLowest) <= kSpan) [[likely]] {
      const std::uint64_t rounded = significand + (std::uint64_t{1} << 23);
      const bool carried = rounded < significand;
      return Extended::FromBits(static_cast<std::uint16_t>(sign_exponent + carried),
                                carried ? std::uint64_t{1} << 63 : rounded & ~kDroppedMask);
    }
    return Extended::FromDouble(RoundFields(sign_exponent, significand));
  }
  static Extended Hold(double exact) {
    return Extended::FromDouble(exact);
  }
#else
  using Held = double;

  static double Hold(double exact) {
    return exact;
  }

  static double Round(Extended value) {
    // Narrowing to double first is one 64-bit store; only where that narrowing may have
    // carried onto a Real6 half, or near the range limits, is the 80-bit value examined.
    const double narrowed = value.ToDouble();
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(narrowed);
    const std::uint32_t exponent = static_cast<std::uint32_t>(bits >> 52) & 0x7FF;
    constexpr std::uint32_t kLowExponent = 1023 - 127;   // 2^-127: a carry stays in range
    constexpr std::uint32_t kHighExponent = 1023 + 125;  // 2^125: a carry stays in range
    if (exponent - kLowExponent <= kHighExponent - kLowExponent && (bits & 0x1FFF) != 0x1000) {
      return std::bit_cast<double>((bits + 0x1000) & ~std::uint64_t{0x1FFF});
    }
    return RoundExact(value);
  }
#endif

  Held held_{};
};

}  // namespace curvarium
