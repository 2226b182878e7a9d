// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/nudge.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace curvarium {

namespace {

constexpr std::int64_t kPowerBound = 100'000;

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (IsDecimalDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Magnitudes are digit strings of any length, most significant first, in base 10 or 16; the
// arithmetic below keeps them exact however long the user's text is.
using Digits = std::string;  // each char holds a digit value 0..15, not its character

Digits DigitsOf(std::uint64_t value, int base) {
  Digits digits;
  do {
    digits.insert(digits.begin(), static_cast<char>(value % static_cast<unsigned>(base)));
    value /= static_cast<unsigned>(base);
  } while (value != 0);
  return digits;
}

void StripLeadingZeros(Digits& digits) {
  const std::size_t first = digits.find_first_not_of('\0');
  digits.erase(0, first == Digits::npos ? digits.size() : first);
}

int Compare(Digits a, Digits b) {
  StripLeadingZeros(a);
  StripLeadingZeros(b);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

Digits Add(const Digits& a, const Digits& b, int base) {
  Digits sum;
  int carry = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
    int digit = carry;
    if (i < a.size()) digit += a[a.size() - 1 - i];
    if (i < b.size()) digit += b[b.size() - 1 - i];
    carry = digit / base;
    sum.insert(sum.begin(), static_cast<char>(digit % base));
  }
  return sum;
}

// a - b for a >= b.
Digits Subtract(const Digits& a, const Digits& b, int base) {
  Digits difference;
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int digit = a[a.size() - 1 - i] - borrow;
    if (i < b.size()) digit -= b[b.size() - 1 - i];
    borrow = digit < 0 ? 1 : 0;
    difference.insert(difference.begin(), static_cast<char>(digit + borrow * base));
  }
  return difference;
}

// The signed sum of a magnitude with a sign and a signed number of units.
struct Signed {
  bool negative;
  Digits magnitude;
};

// value + units × base^shift.
Signed AddUnits(const Signed& value, int units, int base, std::size_t shift = 0) {
  Digits step = DigitsOf(static_cast<std::uint64_t>(std::llabs(units)), base);
  step.append(shift, '\0');
  const bool step_negative = units < 0;
  if (value.negative == step_negative) {
    return {value.negative, Add(value.magnitude, step, base)};
  }
  if (Compare(value.magnitude, step) >= 0) {
    return {value.negative, Subtract(value.magnitude, step, base)};
  }
  return {step_negative, Subtract(step, value.magnitude, base)};
}

bool IsZero(const Digits& digits) {
  return digits.find_first_not_of('\0') == Digits::npos;
}

// Writes digit values as characters, letters in the given case.
std::string Characters(const Digits& digits, bool lower_case) {
  std::string text;
  for (const char digit : digits) {
    if (digit < 10) {
      text += static_cast<char>('0' + digit);
    } else {
      text += static_cast<char>((lower_case ? 'a' : 'A') + digit - 10);
    }
  }
  return text;
}

// A text the user padded with leading spaces is a right-aligned field: the number keeps the
// field's width as long as it fits, taking spaces from or giving them to the padding.
std::string RightAligned(const std::string& number, std::size_t spaces, std::size_t width) {
  if (spaces == 0 || number.size() >= width) return number;
  return std::string(width - number.size(), ' ') + number;
}

// "$" and hexadecimal digits, after the leading spaces.
std::optional<std::string> NudgedHexadecimal(std::string_view spaces, std::string_view digits,
                                             int units) {
  if (digits.empty()) return std::nullopt;
  Digits magnitude;
  bool lower_case = false;
  bool upper_case = false;
  for (const char c : digits) {
    const int value = HexValue(c);
    if (value < 0) return std::nullopt;
    lower_case |= c >= 'a' && c <= 'f';
    upper_case |= c >= 'A' && c <= 'F';
    magnitude += static_cast<char>(value);
  }
  const Signed moved = AddUnits({false, magnitude}, units, 16);
  if (moved.negative && !IsZero(moved.magnitude)) return std::nullopt;
  Digits result = moved.magnitude;
  StripLeadingZeros(result);
  if (result.size() < digits.size()) result.insert(0, digits.size() - result.size(), '\0');
  return RightAligned("$" + Characters(result, lower_case && !upper_case), spaces.size(),
                      spaces.size() + 1 + digits.size());
}

}  // namespace

std::optional<std::string> NudgedText(std::string_view text, int units, bool whole_steps) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  const std::string_view spaces = text.substr(0, i);
  if (text[i] == '$') return NudgedHexadecimal(spaces, text.substr(i + 1), units);

  char sign = '\0';
  if (text[i] == '+' || text[i] == '-') sign = text[i++];
  const std::size_t integer_start = i;
  while (i < text.size() && IsDecimalDigit(text[i])) ++i;
  const std::string_view integer_digits = text.substr(integer_start, i - integer_start);
  const bool has_point = i < text.size() && text[i] == '.';
  if (has_point) ++i;
  const std::size_t fraction_start = i;
  while (i < text.size() && IsDecimalDigit(text[i])) ++i;
  const std::string_view fraction_digits = text.substr(fraction_start, i - fraction_start);
  const std::string_view exponent = text.substr(i);
  if (integer_digits.empty() && fraction_digits.empty()) return std::nullopt;
  // The power of ten of the exponent, held within a bound far beyond any number of decimals.
  std::int64_t power = 0;
  if (!exponent.empty()) {
    std::size_t e = 1;
    if (exponent[0] != 'e' && exponent[0] != 'E') return std::nullopt;
    const bool negative_power = e < exponent.size() && exponent[e] == '-';
    if (e < exponent.size() && (exponent[e] == '+' || exponent[e] == '-')) ++e;
    if (e == exponent.size()) return std::nullopt;
    for (; e < exponent.size(); ++e) {
      if (!IsDecimalDigit(exponent[e])) return std::nullopt;
      power = std::min<std::int64_t>(power * 10 + (exponent[e] - '0'), kPowerBound);
    }
    if (negative_power) power = -power;
  }
  // Where only whole numbers count, a step smaller than one is made one.
  const std::int64_t places_below_one = static_cast<std::int64_t>(fraction_digits.size()) - power;
  const std::size_t shift = whole_steps && places_below_one > 0
                                ? static_cast<std::size_t>(places_below_one)
                                : std::size_t{0};

  // The mantissa as a whole number of units of its last digit.
  Digits magnitude;
  for (const char c : integer_digits) magnitude += static_cast<char>(c - '0');
  for (const char c : fraction_digits) magnitude += static_cast<char>(c - '0');
  const Signed moved = AddUnits({sign == '-', magnitude}, units, 10, shift);

  Digits result = moved.magnitude;
  StripLeadingZeros(result);
  // The fraction keeps its number of decimals; the integer part takes what is left.
  if (result.size() < fraction_digits.size()) {
    result.insert(0, fraction_digits.size() - result.size(), '\0');
  }
  Digits integer = result.substr(0, result.size() - fraction_digits.size());
  const Digits fraction = result.substr(result.size() - fraction_digits.size());
  if (integer.empty() && !integer_digits.empty()) integer = Digits(1, '\0');
  // Zeros the user wrote in front of a whole part ("007") are kept as a width.
  if (integer_digits.size() > 1 && integer_digits[0] == '0' &&
      integer.size() < integer_digits.size()) {
    integer.insert(0, integer_digits.size() - integer.size(), '\0');
  }

  std::string nudged;
  if (moved.negative && !IsZero(moved.magnitude)) {
    nudged += '-';
  } else if (sign == '+') {
    nudged += '+';
  }
  nudged += Characters(integer, false);
  if (has_point) nudged += '.';
  nudged += Characters(fraction, false);
  nudged += exponent;
  return RightAligned(nudged, spaces.size(), text.size());
}

}  // namespace curvarium
