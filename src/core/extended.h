// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string_view>

// Every real computation runs in the 80-bit extended format: pictures are defined to the bit by
// it. Extended is the x87 unit itself (HardExtended) or the same results computed with integers
// (SoftExtended); the build chooses with CURVARIUM_ARITHMETIC=hardware|software, which sets
// defines CURVARIUM_SOFTWARE_ARITHMETIC for the software arithmetic.
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
#include "core/soft_extended.h"
#else
#include "core/hard_extended.h"
#endif

#if defined(__FAST_MATH__)
#error "fast-math changes the order and precision of operations; build without it"
#endif

namespace curvarium {

#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
using Extended = SoftExtended;
#else
using Extended = HardExtended;
#endif

// The value nearest to an exact decimal literal: an optional "-", digits with an optional ".",
// and an optional "e" with a signed exponent ("6.2831852", "-1.5e-3"); or a binary one of at
// most 16 hexadecimal digits that the format holds exactly ("0x1p-39", "0x1.8p3"). Constants are
// written this way instead of as host long double literals, whose format differs between
// processors. A text of another form throws std::invalid_argument.
Extended ExtendedLiteral(std::string_view text);

// 6.2831852_x, 0x1p63_x: the characters of the literal as written, through ExtendedLiteral.
inline Extended operator""_x(const char* text) {
  return ExtendedLiteral(text);
}

// The bit pattern and the nearest double, for test failures and diagnostics.
std::ostream& operator<<(std::ostream& out, Extended value);

}  // namespace curvarium

// The format's limits, as for the built-in floating-point types.
template <>
struct std::numeric_limits<curvarium::Extended> {
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = true;
  static constexpr bool is_iec559 = true;
  static constexpr int radix = 2;
  static constexpr int digits = 64;
  static constexpr int min_exponent = -16381;
  static constexpr int max_exponent = 16384;
  static constexpr std::float_round_style round_style = std::round_to_nearest;

  static constexpr curvarium::Extended min() { return Bits(0x0001, kIntegerBit); }
  static constexpr curvarium::Extended max() { return Bits(0x7FFE, ~std::uint64_t{0}); }
  static constexpr curvarium::Extended lowest() { return Bits(0xFFFE, ~std::uint64_t{0}); }
  static constexpr curvarium::Extended epsilon() { return Bits(0x3FC0, kIntegerBit); }
  static constexpr curvarium::Extended denorm_min() { return Bits(0x0000, 1); }
  static constexpr curvarium::Extended infinity() { return Bits(0x7FFF, kIntegerBit); }
  static constexpr curvarium::Extended quiet_NaN() { return Bits(0x7FFF, 0xC000000000000000); }
  static constexpr curvarium::Extended signaling_NaN() { return Bits(0x7FFF, 0xA000000000000000); }

 private:
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr curvarium::Extended Bits(std::uint16_t sign_exponent,
                                            std::uint64_t significand) {
    return curvarium::Extended::FromBits(sign_exponent, significand);
  }
};
