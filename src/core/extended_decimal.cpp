// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/extended_decimal.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "core/extended.h"

namespace curvarium {

namespace {

// Decimal exponents beyond these put every digit string outside the 80-bit range: its largest
// value is about 1.19e4932 and half its smallest denormal about 1.8e-4951.
constexpr std::int64_t kLeadingPowerAboveRange = 4933;
// A leading power of -4953 means a value below 1e-4952, less than half the smallest denormal, so
// it rounds to 0.
constexpr std::int64_t kLeadingPowerBelowRange = -4953;
// No value halfway between two 80-bit numbers has more significant digits than this, so the
// digits beyond it only matter as "some nonzero digit follows".
constexpr std::size_t kSignificantDigits = 12000;
// The scale of the smallest denormal, 2^-16445, and of the integer bit's exponent field.
constexpr std::int32_t kDenormalScale = -16445;
// A significand with its integer bit set at scale -16445 gets field -16445 + 16446 = 1, the
// smallest normal exponent.
constexpr std::int32_t kFieldOffset = 16446;

// A natural number in 32-bit limbs, least significant first, without leading zero limbs.
class Natural {
 public:
  // Zero becomes an empty limb vector, the form IsZero and Compare rely on.
  explicit Natural(std::uint64_t value) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
  }

  bool IsZero() const { return limbs_.empty(); }

  std::int64_t BitLength() const {
    if (limbs_.empty()) return 0;
    return 32 * static_cast<std::int64_t>(limbs_.size()) - std::countl_zero(limbs_.back());
  }

  // The index must not be negative; positions above the top limb read as 0.
  bool Bit(std::int64_t index) const {
    const std::size_t limb = static_cast<std::size_t>(index / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1) != 0;
  }

  // Whether any bit below `index` is set.
  bool AnyBitBelow(std::int64_t index) const {
    // For index 37 this tests limb 0 whole and then the low 5 bits of limb 1.
    const std::size_t whole = std::min(static_cast<std::size_t>(index / 32), limbs_.size());
    for (std::size_t i = 0; i < whole; ++i) {
      if (limbs_[i] != 0) return true;
    }
    if (whole == limbs_.size()) return false;
    const int part = static_cast<int>(index % 32);
    return part != 0 && (limbs_[whole] & ((std::uint32_t{1} << part) - 1)) != 0;
  }

  // Works in place in one pass. The carry cannot overflow, since (2^32 - 1)^2 + (2^32 - 1) is
  // below 2^64. The factor must not be 0, which would leave zero limbs at the top; on an empty
  // number a nonzero addend becomes the first limb.
  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void MultiplyByPowerOfTen(std::int64_t power) {
    // 10^9 is the largest power of ten that fits in a limb, so power 20 takes two such passes and
    // a last one by 100.
    for (; power >= 9; power -= 9) MultiplyAdd(1'000'000'000u, 0);
    std::uint32_t factor = 1;
    for (; power > 0; --power) factor *= 10;
    MultiplyAdd(factor, 0);
  }

  void ShiftLeft(std::int64_t bits) {
    // Counts of zero or less do nothing. NearestQuotient depends on this: it passes a count to one
    // operand and its negation to the other, so at most one of them moves.
    if (limbs_.empty() || bits <= 0) return;
    const std::size_t whole = static_cast<std::size_t>(bits / 32);
    const int part = static_cast<int>(bits % 32);
    limbs_.insert(limbs_.begin(), whole, 0u);
    // Stops here because the loop below would otherwise shift a 32-bit limb by 32, which is
    // undefined.
    if (part == 0) return;
    std::uint32_t carry = 0;
    for (std::size_t i = whole; i < limbs_.size(); ++i) {
      const std::uint32_t limb = limbs_[i];
      limbs_[i] = limb << part | carry;
      carry = limb >> (32 - part);
    }
    if (carry != 0) limbs_.push_back(carry);
  }

  void ShiftRight(std::int64_t bits) {
    const std::size_t whole = static_cast<std::size_t>(bits / 32);
    if (whole >= limbs_.size()) {
      limbs_.clear();
      return;
    }
    limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
    const int part = static_cast<int>(bits % 32);
    if (part != 0) {
      // Going upwards lets each limb take its high bits from a neighbour that has not been shifted
      // yet.
      for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const std::uint32_t next = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
        limbs_[i] = limbs_[i] >> part | next << (32 - part);
      }
    }
    Trim();
  }

  // *this -= other, other <= *this.
  void Subtract(const Natural& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      // The difference is never below -2^32, so adding one borrow of 2^32 brings it back into the
      // range of a limb.
      std::int64_t difference = std::int64_t{limbs_[i]} - borrow;
      if (i < other.limbs_.size()) difference -= other.limbs_[i];
      borrow = difference < 0;
      limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    Trim();
  }

  void Increment() { MultiplyAdd(1, 1); }

  // Divides by divisor and returns the remainder.
  std::uint32_t DivideSmall(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      // The remainder is less than the divisor, so each partial quotient fits in 32 bits.
      const std::uint64_t current = remainder << 32 | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
  }

  std::uint64_t Low64() const {
    std::uint64_t value = 0;
    for (std::size_t i = std::min<std::size_t>(limbs_.size(), 2); i-- > 0;) {
      value = value << 32 | limbs_[i];
    }
    return value;
  }

  // Peels off nine digits at a time, lowest first, then strips the padding of the top chunk and
  // reverses. 1234567890 gives "098765432" and "100000000", which become "0987654321" and finally
  // "1234567890".
  std::string DecimalDigits() const {
    if (limbs_.empty()) return "0";
    Natural rest = *this;
    std::string digits;
    while (!rest.IsZero()) {
      std::uint32_t chunk = rest.DivideSmall(1'000'000'000u);
      for (int i = 0; i < 9; ++i, chunk /= 10) digits += static_cast<char>('0' + chunk % 10);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::reverse(digits.begin(), digits.end());
    return digits;
  }

  friend int Compare(const Natural& a, const Natural& b) {
    // The longer number is the larger one only because neither has leading zero limbs.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  // Restores the rule of no leading zero limbs after an operation that can shrink the number.
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

Natural FromDecimalDigits(std::string_view digits) {
  Natural n(0);
  std::size_t i = 0;
  while (i < digits.size()) {
    std::uint32_t chunk = 0;
    std::uint32_t factor = 1;
    // The factor grows with the digits read, so a short last chunk scales correctly:
    // "1234567890123" is 123456789, then times 10^4 plus 123.
    for (int k = 0; k < 9 && i < digits.size(); ++k, ++i) {
      chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i] - '0');
      factor *= 10;
    }
    n.MultiplyAdd(factor, chunk);
  }
  return n;
}

Natural Shifted(Natural n, std::int64_t bits) {
  n.ShiftLeft(bits);
  return n;
}

constexpr ExtendedBits kInfinityBits{false, 0x7FFF, std::uint64_t{1} << 63};

// The 80-bit value nearest to numerator / denominator (both nonzero).
ExtendedBits NearestQuotient(const Natural& numerator, const Natural& denominator) {
  // power = floor(log2(numerator / denominator)).
  const std::int64_t length_difference = numerator.BitLength() - denominator.BitLength();
  // The quotient lies between 2^(difference - 1) and 2^(difference + 1), so one comparison settles
  // the power. For 5 / 3 the lengths 3 and 2 give 1, but 5 < 3 * 2, so the power is 0.
  std::int64_t power = length_difference;
  if (Compare(Shifted(numerator, -length_difference), Shifted(denominator, length_difference)) <
      0) {
    --power;
  }
  if (power > 16383) return kInfinityBits;
  // The value of the last significand bit kept, in the normal range or the denormals'.
  std::int32_t scale =
      static_cast<std::int32_t>(std::max<std::int64_t>(power - 63, kDenormalScale));
  // remainder / divisor now equals the value divided by 2^scale. It is below 2^64 because scale is
  // at least power - 63.
  Natural remainder = Shifted(numerator, -scale);
  Natural divisor = Shifted(denominator, scale);
  // At most 64 quotient bits, found one by one.
  Natural step = Shifted(divisor, 63);
  std::uint64_t quotient = 0;
  // Binary long division: before each round the remainder is below twice the step. Halving the
  // step is exact, as it started as the divisor shifted left by 63.
  for (int bit = 63; bit >= 0; --bit) {
    if (Compare(remainder, step) >= 0) {
      remainder.Subtract(step);
      quotient |= std::uint64_t{1} << bit;
    }
    step.ShiftRight(1);
  }
  // Doubling what is left compares it with half a unit of the last bit without a fraction; an
  // exact tie goes to the even quotient.
  remainder.ShiftLeft(1);
  const int half = Compare(remainder, divisor);
  if (half > 0 || (half == 0 && (quotient & 1) != 0)) {
    ++quotient;
    // Rounding up a quotient of all ones wraps to 0; the true 2^64 is written as 2^63 with the
    // scale one higher.
    if (quotient == 0) {
      quotient = std::uint64_t{1} << 63;
      ++scale;
    }
  }
  // The top bit is clear only at the denormal scale, where the field is 0. A denormal that rounds
  // up to 2^63 gets field 1, and the value 1 has scale -63 and field 16383.
  const std::int32_t field = (quotient >> 63) != 0 ? scale + kFieldOffset : 0;
  // Reached when rounding carries a value just under the limit past the largest finite number.
  if (field >= 0x7FFF) return kInfinityBits;
  return {false, static_cast<std::uint16_t>(field), quotient};
}

}  // namespace

ExtendedBits NearestExtended(std::string_view digits, std::int64_t exponent) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return {};
  const std::size_t last = digits.find_last_not_of('0');
  // Trailing zeros move into the exponent: "00120" with exponent 0 becomes "12" with exponent 1.
  exponent += static_cast<std::int64_t>(digits.size() - 1 - last);
  digits = digits.substr(first, last + 1 - first);

  // The power of ten of the first digit: "12" with exponent 1 is 1.2e2, so 2. The two exits below
  // also bound the powers of ten that are built exactly afterwards.
  const std::int64_t leading_power = static_cast<std::int64_t>(digits.size()) - 1 + exponent;
  if (leading_power >= kLeadingPowerAboveRange) return kInfinityBits;
  if (leading_power <= kLeadingPowerBelowRange) return {};

  // Must outlive the block below, because digits becomes a view of it.
  std::string kept;
  if (digits.size() > kSignificantDigits) {
    kept = digits.substr(0, kSignificantDigits);
    exponent += static_cast<std::int64_t>(digits.size() - kSignificantDigits);
    // The last digit is nonzero, so digits were dropped that are not all zeros.
    kept += '1';
    // The appended 1 takes one place. With 12005 digits the exponent rises by 5 and falls by 1,
    // which leaves the leading power unchanged.
    exponent -= 1;
    digits = kept;
  }
  Natural numerator = FromDecimalDigits(digits);
  Natural denominator(1);
  // The power of ten goes to the side that keeps both numbers whole: 12e-1 becomes 12 / 10.
  if (exponent >= 0) {
    numerator.MultiplyByPowerOfTen(exponent);
  } else {
    denominator.MultiplyByPowerOfTen(-exponent);
  }
  return NearestQuotient(numerator, denominator);
}

// Does all rounding on an exact integer, then places the point in its digits. Field 0 uses the
// scale of field 1, as denormals do.
std::string FixedDecimal(ExtendedBits value, int decimals) {
  const int field = value.exponent;
  std::string text = value.negative ? "-" : "";
  // The shift drops the integer bit, so only the fraction bits tell infinity from NaN.
  if (field == 0x7FFF) return text + ((value.significand << 1) == 0 ? "inf" : "nan");

  // value = significand * 2^power exactly; times 10^decimals, rounded to an integer.
  const std::int64_t power = std::max(field, 1) - kFieldOffset;
  Natural scaled(value.significand);
  scaled.MultiplyByPowerOfTen(decimals);
  if (power >= 0) {
    scaled.ShiftLeft(power);
  } else {
    // These bits must be read before the shift discards them. With no decimals, 2.5 has the half
    // bit set and nothing below it, so the even 2 stays, while 3.5 goes to 4.
    const bool half = scaled.Bit(-power - 1);
    const bool beyond_half = scaled.AnyBitBelow(-power - 1);
    scaled.ShiftRight(-power);
    if (half && (beyond_half || (scaled.Low64() & 1) != 0)) scaled.Increment();
  }
  std::string digits = scaled.DecimalDigits();
  const std::size_t least = static_cast<std::size_t>(decimals) + 1;
  // Guarantees a digit before the point: 0.05 with two decimals is the integer 5, padded to "005"
  // and printed as "0.05".
  if (digits.size() < least) digits.insert(0, least - digits.size(), '0');
  if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  return text + digits;
}

namespace {

// "0x" followed by hexadecimal digits with at most one ".", "p" and a signed binary exponent,
// all digits after the leading zeros within 64 bits and the value exactly an 80-bit number.
Extended HexadecimalLiteral(std::string_view text, bool negative) {
  const auto refuse = [text] {
    throw std::invalid_argument("not an exact binary literal: " + std::string(text));
  };
  std::uint64_t digits = 0;
  std::int64_t exponent = 0;
  bool point_seen = false;
  std::size_t i = 2;
  for (; i < text.size() && text[i] != 'p' && text[i] != 'P'; ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c == '.' && !point_seen) {
      point_seen = true;
      continue;
    }
    // A set bit among the top four would be pushed out by the next digit. A second point also
    // lands here, since its digit is still -1.
    if (digit < 0 || (digits >> 60) != 0) refuse();
    digits = digits << 4 | static_cast<std::uint64_t>(digit);
    if (point_seen) exponent -= 4;
  }
  // Needs a "p" with something after it and a nonzero significand, so a hexadecimal zero is
  // refused.
  if (i + 1 >= text.size() || digits == 0) refuse();
  const std::string_view power = text.substr(i + 1);
  const bool power_negative = power[0] == '-';
  std::int64_t written = 0;
  for (std::size_t k = power[0] == '-' || power[0] == '+' ? 1 : 0; k < power.size(); ++k) {
    // Checking the size before multiplying keeps the exponent far from overflow.
    if (power[k] < '0' || power[k] > '9' || written > 100'000) refuse();
    written = written * 10 + (power[k] - '0');
  }
  const int zeros = std::countl_zero(digits);
  // Normalizes the leading bit to position 63. For 0x1.8p1 the digits are 0x18, the exponent is -4
  // + 1 + 63 - 59 = 1 and the significand 0xC000000000000000, which is 3.
  exponent += (power_negative ? -written : written) + 63 - zeros;
  std::int64_t field = exponent + 16383;
  std::uint64_t significand = digits << zeros;
  if (field < 1) {
    // A denormal, when no bit falls off.
    const std::int64_t shift = 1 - field;
    // The count is tested first because shifting a 64-bit word by 64 is undefined.
    if (shift >= 64 || (significand & ((std::uint64_t{1} << shift) - 1)) != 0) refuse();
    significand >>= shift;
    field = 0;
  }
  // Field 0x7FFF is kept for infinity and NaN, so a literal that is too large is refused, not
  // turned into infinity.
  if (field > 0x7FFE) refuse();
  return Extended::FromBits(static_cast<std::uint16_t>(field | (negative ? 0x8000 : 0)),
                            significand);
}

}  // namespace

// Gathers the digits without the point and counts the decimals in the exponent: "-12.5e3" becomes
// "125" with exponent -1 + 3 = 2. Malformed text throws std::invalid_argument; a leading "+"
// counts as malformed.
Extended ExtendedLiteral(std::string_view text) {
  const auto refuse = [text] {
    throw std::invalid_argument("not a decimal literal: " + std::string(text));
  };
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
    return HexadecimalLiteral(text.substr(i), negative);
  }
  std::string digits;
  std::int64_t exponent = 0;
  bool point_seen = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.' && !point_seen) {
      point_seen = true;
    } else if (text[i] >= '0' && text[i] <= '9') {
      digits += text[i];
      if (point_seen) --exponent;
    } else {
      refuse();
    }
  }
  if (digits.empty()) refuse();
  if (i < text.size()) {
    ++i;
    const bool exponent_negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // An exponent mark needs at least one digit, so "1e" and "1e-" are refused.
    if (i == text.size()) refuse();
    std::int64_t written = 0;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9' || written > 100'000) refuse();
      written = written * 10 + (text[i] - '0');
    }
    exponent += exponent_negative ? -written : written;
  }
  const ExtendedBits bits = NearestExtended(digits, exponent);
  // The sign is added after rounding, which is symmetric, so "-0" gives a negative zero.
  return Extended::FromBits(static_cast<std::uint16_t>(bits.exponent | (negative ? 0x8000 : 0)),
                            bits.significand);
}

// Prints the exact bits in hexadecimal; the double in parentheses is only an approximation for the
// reader.
std::ostream& operator<<(std::ostream& out, Extended value) {
  char text[64];
  std::snprintf(text, sizeof text, "%04X:%016" PRIX64 " (%.17g)", value.sign_exponent(),
                value.significand(), value.ToDouble());
  return out << text;
}

}  // namespace curvarium
