// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/extended.h"

// A second, deliberately plain reading of the edit-box number formats, written from their
// description rather than from the converter: one character at a time, the value left to the C
// library. The fuzzer compares the converter with it on every input.
namespace curvarium::oracle {

struct RealReading {
  std::size_t error_position = 0;
  Extended value;
};

struct IntegerReading {
  std::size_t error_position = 0;
  std::int32_t value = 0;
};

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The nearest 80-bit value to a decimal text that strtold understands; strtold rounds correctly
// whatever the number of digits. The fuzzers run on x86-64, whose long double is that format.
inline Extended Nearest(const std::string& decimal) {
  if (decimal.empty()) return Extended();
  return Extended::FromHost(std::strtold(decimal.c_str(), nullptr));
}

// Real text: blanks, sign, digits with at most one point, optional exponent with at least one
// digit, nothing after. On an error the value is the mantissa digits met so far as one whole
// number.
inline RealReading ReadReal(std::string_view text) {
  const std::size_t end = text.size();
  std::size_t i = 0;
  while (i < end && text[i] == ' ') ++i;
  std::string sign;
  if (i < end && (text[i] == '+' || text[i] == '-')) sign = text[i++];
  // Blanks only, or a lone sign: the text ends too early.
  if (i == end) return {end + 1, Extended()};

  std::string mantissa;  // digits and the point, as typed
  std::string digits;    // the digits alone, for the value left by an error
  bool point = false;
  const auto refuse = [&](std::size_t at) { return RealReading{at + 1, Nearest(digits)}; };
  while (i < end && (IsDigit(text[i]) || (text[i] == '.' && !point))) {
    if (text[i] == '.') {
      point = true;
    } else {
      digits += text[i];
    }
    mantissa += text[i++];
  }
  std::string exponent;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    if (i == end) return {end + 1, Nearest(digits)};
    if (!IsDigit(text[i])) return refuse(i);
    while (i < end && IsDigit(text[i])) exponent += text[i++];
  }
  if (i < end) return refuse(i);
  if (digits.empty()) return {0, Extended()};
  return {0, Nearest(sign + mantissa + (exponent.empty() ? "" : "e" + exponent))};
}

// Integer text: blanks, then a signed decimal or "$" and hexadecimal digits, nothing after; the
// magnitude may reach 2^31 only with a minus sign. On an error the value is the digits met so
// far, without the sign, as a 32-bit pattern.
inline IntegerReading ReadInteger(std::string_view text) {
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
  const std::size_t end = text.size();
  std::size_t i = 0;
  while (i < end && text[i] == ' ') ++i;
  if (i == end) return {end + 1, 0};

  const bool hexadecimal = text[i] == '$';
  bool negative = false;
  if (hexadecimal) {
    ++i;
  } else if (text[i] == '+' || text[i] == '-') {
    negative = text[i++] == '-';
  }
  const std::uint64_t base = hexadecimal ? 16 : 10;
  std::uint64_t magnitude = 0;
  const auto pattern = [&] {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
  };
  if (i == end) return {end + 1, 0};
  for (; i < end; ++i) {
    const int digit = hexadecimal ? HexDigit(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) return {i + 1, pattern()};
    const std::uint64_t next = magnitude * base + static_cast<std::uint64_t>(digit);
    if (next > kLimit) return {i + 1, pattern()};
    magnitude = next;
  }
  if (magnitude == kLimit && !negative) return {end + 1, pattern()};
  return {0, static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                                : static_cast<std::int64_t>(magnitude))};
}

}  // namespace curvarium::oracle
