// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/exact_text.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/extended_decimal.h"
#include "params/fixed_text.h"
#include "params/number_conversion.h"

namespace curvarium {

namespace {

// The significand's last bit is 2^(max(field, 1) - kLastBitOffset).
constexpr int kLastBitOffset = 16446;
constexpr std::uint16_t kInfiniteField = 0x7FFF;

bool ReadsBackAs(const std::string& text, Extended value) {
  const RealConversion conversion = ConvertReal(text);
  return conversion.error_position == 0 && conversion.value == value;
}

// The significant digits of |value| (nonzero, finite) exactly, without leading or trailing
// zeros, and the decimal exponent of the first of them.
struct Decimal {
  std::string digits;
  std::int64_t exponent = 0;
};

Decimal ExactDigits(Extended value) {
  const int field = value.sign_exponent() & 0x7FFF;
  // A dyadic fraction with k bits after the point has exactly k decimals.
  const int decimals = std::max(0, kLastBitOffset - std::max(field, 1));
  const std::string fixed =
      FixedDecimal({false, static_cast<std::uint16_t>(field), value.significand()}, decimals);
  const std::size_t point = fixed.find('.');
  const std::size_t whole = point == std::string::npos ? fixed.size() : point;
  std::string digits = fixed;
  if (point != std::string::npos) digits.erase(point, 1);
  const std::size_t first = digits.find_first_not_of('0');
  const std::size_t last = digits.find_last_not_of('0');
  return {digits.substr(first, last - first + 1),
          static_cast<std::int64_t>(whole) - 1 - static_cast<std::int64_t>(first)};
}

// `decimal` rounded to `count` significant digits, ties to the even digit, trailing zeros
// dropped.
Decimal Rounded(const Decimal& decimal, std::size_t count) {
  if (decimal.digits.size() <= count) return decimal;
  Decimal rounded{decimal.digits.substr(0, count), decimal.exponent};
  const char dropped = decimal.digits[count];
  const bool beyond_half = decimal.digits.find_first_not_of('0', count + 1) != std::string::npos;
  const bool odd = ((rounded.digits.back() - '0') & 1) != 0;
  if (dropped > '5' || (dropped == '5' && (beyond_half || odd))) {
    std::size_t i = count;
    while (i > 0 && rounded.digits[i - 1] == '9') rounded.digits[--i] = '0';
    if (i == 0) {
      rounded.digits.insert(0, 1, '1');
      ++rounded.exponent;
    } else {
      ++rounded.digits[i - 1];
    }
  }
  rounded.digits.erase(rounded.digits.find_last_not_of('0') + 1);
  return rounded;
}

std::string ExponentText(bool negative, const Decimal& decimal) {
  std::string text = negative ? "-" : "";
  text += decimal.digits[0];
  if (decimal.digits.size() > 1) text += "." + decimal.digits.substr(1);
  return text + "e" + std::to_string(decimal.exponent);
}

}  // namespace

std::string ExactText(Extended value) {
  // A stored real has no negative zero; adding +0 turns -0 into 0.
  value += 0;
  const bool negative = (value.sign_exponent() & 0x8000) != 0;
  if ((value.sign_exponent() & 0x7FFF) == kInfiniteField) return negative ? "-1e99999" : "1e99999";
  for (int decimals = 0;; ++decimals) {
    std::string text = FixedText(value, 0, decimals);
    if (text.size() > kLongestFixedText) break;
    if (ReadsBackAs(text, value)) return text;
  }
  const Decimal exact = ExactDigits(value);
  for (std::size_t count = 1;; ++count) {
    std::string text = ExponentText(negative, Rounded(exact, count));
    if (count >= exact.digits.size() || ReadsBackAs(text, value)) return text;
  }
}

}  // namespace curvarium
