// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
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

namespace extended_literal {

using Wide = unsigned __int128;

constexpr int BitLength(Wide m) {
  int length = 0;
  for (; m != 0; m >>= 1) ++length;
  return length;
}

// m (nonzero, at most 128 bits) times 2^power rounded to 64 bits, ties to even; `inexact` says
// that nonzero bits lie below m. The result is a normal number.
constexpr Extended Rounded(Wide m, bool inexact, int power) {
  const int length = BitLength(m);
  int field = 16383 + power + length - 1;
  if (length <= 64) {
    return Extended::FromBits(static_cast<std::uint16_t>(field),
                              static_cast<std::uint64_t>(m << (64 - length)));
  }
  const int dropped = length - 64;
  std::uint64_t kept = static_cast<std::uint64_t>(m >> dropped);
  const Wide rest = m & ((Wide{1} << dropped) - 1);
  const Wide half = Wide{1} << (dropped - 1);
  if (rest > half || (rest == half && (inexact || (kept & 1) != 0))) {
    ++kept;
    if (kept == 0) {
      kept = std::uint64_t{1} << 63;
      ++field;
    }
  }
  return Extended::FromBits(static_cast<std::uint16_t>(field), kept);
}

// The literal's value when it is short enough for 128-bit arithmetic: at most 19 significant
// digits and 18 decimals, or a hexadecimal literal; otherwise ExtendedLiteral at run time.
constexpr Extended Parse(std::string_view literal) {
  std::uint64_t digits = 0;
  int significant = 0;
  int exponent = 0;
  bool point_seen = false;
  std::size_t i = 0;
  const bool hexadecimal = literal.size() > 2 && literal[1] == 'x';
  if (hexadecimal) i = 2;
  for (; i < literal.size(); ++i) {
    const char c = literal[i];
    if (c == '.') {
      point_seen = true;
      continue;
    }
    if (c == '\'') continue;
    const bool exponent_mark = hexadecimal ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E');
    if (exponent_mark) break;
    int digit = c - '0';
    if (hexadecimal && c >= 'a') digit = c - 'a' + 10;
    if (hexadecimal && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digits != 0 || digit != 0) ++significant;
    digits = digits * (hexadecimal ? 16 : 10) + static_cast<std::uint64_t>(digit);
    if (point_seen) exponent -= hexadecimal ? 4 : 1;
    if (significant > (hexadecimal ? 16 : 19)) return ExtendedLiteral(literal);
  }
  if (i < literal.size()) {
    ++i;
    const bool negative = literal[i] == '-';
    if (literal[i] == '-' || literal[i] == '+') ++i;
    int written = 0;
    for (; i < literal.size(); ++i) {
      written = written * 10 + (literal[i] - '0');
      if (written > 100'000) return ExtendedLiteral(literal);
    }
    exponent += negative ? -written : written;
  }
  if (digits == 0) return Extended();
  if (hexadecimal) {
    if (exponent + BitLength(digits) - 1 < -16382) return ExtendedLiteral(literal);
    return Rounded(digits, false, exponent);
  }
  if (exponent >= 0) {
    Wide m = digits;
    for (int k = 0; k < exponent; ++k) {
      if (m > (~Wide{0}) / 10) return ExtendedLiteral(literal);
      m *= 10;
    }
    return Rounded(m, false, 0);
  }
  if (exponent < -18) return ExtendedLiteral(literal);
  Wide divisor = 1;
  for (int k = 0; k < -exponent; ++k) divisor *= 10;
  // digits * 2^shift / 10^-exponent keeps at least 67 bits of quotient.
  const int shift = 127 - BitLength(digits);
  const Wide numerator = Wide{digits} << shift;
  return Rounded(numerator / divisor, numerator % divisor != 0, -shift);
}

}  // namespace extended_literal

// 6.2831852_x, 0x1p63_x: the characters of the literal as written, converted exactly (at
// compile time where 128 bits suffice, otherwise through ExtendedLiteral at run time).
template <char... kCharacters>
constexpr Extended operator""_x() {
  constexpr char kText[] = {kCharacters...};
  return extended_literal::Parse(std::string_view(kText, sizeof kText));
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
