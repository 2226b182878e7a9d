// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/number_conversion.h"

#include <string>

#include "core/extended.h"
#include "core/extended_decimal.h"

namespace curvarium {

namespace {

// Exponent digits stop counting here; any larger exponent is already far out of range.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;
// 2^31: the largest magnitude a 32-bit signed integer holds, and only as a negative value.
constexpr std::uint32_t kMagnitudeLimit = 0x8000'0000u;

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

// The value of c as a digit of the base (10 or 16), or -1.
int DigitValue(char c, unsigned base) {
  if (IsDecimalDigit(c)) return c - '0';
  if (base == 16) {
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  }
  return -1;
}

// The 80-bit value nearest to digits × 10^exponent, for any length of digits and any exponent.
Extended ScaledDecimal(std::string_view digits, std::int64_t exponent) {
  const ExtendedBits bits = NearestExtended(digits, exponent);
  return Extended::FromBits(bits.exponent, bits.significand);
}

}  // namespace

RealConversion ConvertReal(std::string_view text) {
  const std::size_t length = text.size();
  std::size_t i = 0;
  while (i < length && text[i] == ' ') ++i;
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == length) return {Extended(), length + 1};

  // The mantissa digits without the point, and how many of them follow the point.
  std::string digits;
  std::int64_t fraction_digits = 0;
  bool point_seen = false;
  for (; i < length; ++i) {
    const char c = text[i];
    if (IsDecimalDigit(c)) {
      digits += c;
      if (point_seen) ++fraction_digits;
    } else if (c == '.' && !point_seen) {
      point_seen = true;
    } else {
      break;
    }
  }
  const auto refused = [&digits](std::size_t position) {
    return RealConversion{ScaledDecimal(digits, 0), position};
  };

  std::int64_t exponent = 0;
  if (i < length && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    if (i == length) return refused(length + 1);
    if (!IsDecimalDigit(text[i])) return refused(i + 1);
    for (; i < length && IsDecimalDigit(text[i]); ++i) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (i < length) return refused(i + 1);

  const Extended magnitude = ScaledDecimal(digits, exponent - fraction_digits);
  return {negative ? -magnitude : magnitude, 0};
}

IntegerConversion ConvertInteger(std::string_view text) {
  const std::size_t length = text.size();
  std::size_t i = 0;
  while (i < length && text[i] == ' ') ++i;
  bool negative = false;
  unsigned base = 10;
  if (i < length && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < length && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == length) return {0, length + 1};

  // Kept as a magnitude of at most 2^31; the value left on an error is its 32-bit pattern.
  std::uint32_t magnitude = 0;
  for (; i < length; ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) break;
    const std::uint64_t next = std::uint64_t{magnitude} * base + static_cast<unsigned>(digit);
    if (next > kMagnitudeLimit) return {static_cast<std::int32_t>(magnitude), i + 1};
    magnitude = static_cast<std::uint32_t>(next);
  }
  if (i < length) return {static_cast<std::int32_t>(magnitude), i + 1};
  if (!negative && magnitude == kMagnitudeLimit) {
    return {static_cast<std::int32_t>(magnitude), length + 1};
  }
  return {static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude), 0};
}

}  // namespace curvarium
