// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <optional>
#include <utility>

namespace curvarium {

// The 80-bit extended format computed with integers only, so that every processor gives the
// same bits: a sign, a 15-bit exponent biased by 16383 and a 64-bit significand whose leading
// (integer) bit is stored. Every operation gives the result of the x87 unit with 64-bit
// precision and rounding to nearest, ties to even: exact rounding once, gradual underflow into
// denormals, infinity on overflow, the default NaN (negative, quiet, significand
// 0xC000000000000000) for invalid operations, and NaN operands passed on as the x87 does it.
class SoftExtended {
 public:
  constexpr SoftExtended() = default;

  // Every integer of up to 64 bits is exact.
  template <std::integral Integer>
  requires(!std::same_as<Integer, bool>) constexpr SoftExtended(
      Integer value) {  // NOLINT(google-explicit-constructor)
    if (value == 0) return;
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int zeros = std::countl_zero(magnitude);
    significand_ = magnitude << zeros;
    sign_exponent_ = static_cast<std::uint16_t>((negative ? kSignBit : 0) | (kBias + 63 - zeros));
  }

  static constexpr SoftExtended FromBits(std::uint16_t sign_exponent, std::uint64_t significand) {
    SoftExtended value;
    value.sign_exponent_ = sign_exponent;
    value.significand_ = significand;
    return value;
  }

  // Exact widening; a signalling NaN comes back quiet.
  static SoftExtended FromDouble(double value) {
    // Normal numbers, which are nearly all that the pictures convert, take the short way: the
    // exponent rebiased and the fraction below the stored integer bit.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t field = (bits >> 52) & 0x7FF;
    if (field - 1 < 0x7FE) {
      return FromBits(static_cast<std::uint16_t>((bits >> 48 & kSignBit) | (field + kBias - 1023)),
                      std::uint64_t{1} << 63 | bits << 11);
    }
    return FromUnusualDouble(value);
  }
  static SoftExtended FromFloat(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t field = (bits >> 23) & 0xFF;
    if (field - 1 < 0xFE) {
      return FromBits(static_cast<std::uint16_t>((bits >> 16 & kSignBit) | (field + kBias - 127)),
                      std::uint64_t{1} << 63 | std::uint64_t{bits & 0x7F'FFFFu} << 40);
    }
    return FromUnusualFloat(value);
  }
  // Rounded to nearest even, with overflow to infinity and gradual underflow.
  double ToDouble() const {
    // A normal number whose double is normal even after rounding up: 53 bits kept, the rest
    // rounded to nearest even.
    const int field = (sign_exponent_ & kExponentMask) - kBias + 1023;
    if ((significand_ >> 63) != 0 && static_cast<unsigned>(field - 1) < 0x7FD) {
      const std::uint64_t kept = significand_ >> 11;
      const std::uint64_t rest = significand_ & 0x7FF;
      const std::uint64_t up = (rest > 0x400) | ((rest == 0x400) & kept);
      const std::uint64_t magnitude =
          (std::uint64_t(field) << 52) + (kept & ((std::uint64_t{1} << 52) - 1)) + up;
      return std::bit_cast<double>(std::uint64_t(sign_exponent_ & kSignBit) << 48 | magnitude);
    }
    return UnusualToDouble();
  }
  float ToFloat() const {
    // A normal number whose float is normal even after rounding up: 24 bits kept, the rest
    // rounded to nearest even.
    const int field = (sign_exponent_ & kExponentMask) - kBias + 127;
    if ((significand_ >> 63) != 0 && static_cast<unsigned>(field - 1) < 0xFD) {
      const std::uint64_t kept = significand_ >> 40;
      const std::uint64_t rest = significand_ & ((std::uint64_t{1} << 40) - 1);
      constexpr std::uint64_t kRestHalf = std::uint64_t{1} << 39;
      const std::uint64_t up = (rest > kRestHalf) | ((rest == kRestHalf) & kept);
      // kept carries into the field when it was all ones: the sum does it.
      const std::uint32_t magnitude =
          static_cast<std::uint32_t>((std::uint64_t(field) << 23) + (kept & 0x7F'FFFF) + up);
      return std::bit_cast<float>(static_cast<std::uint32_t>(sign_exponent_ & kSignBit) << 16 |
                                  magnitude);
    }
    return UnusualToFloat();
  }
  explicit operator double() const { return ToDouble(); }

  constexpr std::uint16_t sign_exponent() const { return sign_exponent_; }
  constexpr std::uint64_t significand() const { return significand_; }

  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;
  static constexpr int kBias = 16383;

 private:
  // Zeros, denormals, infinities and NaNs; and for ToFloat every value the short way leaves.
  static SoftExtended FromUnusualDouble(double value);
  static SoftExtended FromUnusualFloat(float value);
  float UnusualToFloat() const;
  double UnusualToDouble() const;

  std::uint64_t significand_ = 0;
  std::uint16_t sign_exponent_ = 0;
};

namespace soft_extended {

using Wide = unsigned __int128;

inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
inline constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

inline constexpr SoftExtended Infinity(bool negative) {
  return SoftExtended::FromBits(negative ? 0xFFFF : 0x7FFF, kIntegerBit);
}
inline constexpr SoftExtended Zero(bool negative) {
  return SoftExtended::FromBits(negative ? SoftExtended::kSignBit : 0, 0);
}
// The x87's "real indefinite", the result of every invalid operation on numbers.
inline constexpr SoftExtended DefaultNaN() {
  return SoftExtended::FromBits(0xFFFF, kIntegerBit | kQuietBit);
}

inline constexpr int Exponent(SoftExtended x) {
  return x.sign_exponent() & 0x7FFF;
}
inline constexpr bool Negative(SoftExtended x) {
  return (x.sign_exponent() & 0x8000) != 0;
}
// Denormals share the scale of the smallest normal exponent.
inline constexpr int ScaleExponent(SoftExtended x) {
  return Exponent(x) == 0 ? 1 : Exponent(x);
}
// An exponent of 0x7FFF (infinity, NaN) or a significand without its integer bit where the
// exponent says normal: the cases the general paths leave to SpecialOperation.
inline constexpr bool NeedsSpecialCase(SoftExtended x) {
  const int exponent = Exponent(x);
  return exponent == 0x7FFF || (exponent != 0 && (x.significand() & kIntegerBit) == 0);
}
inline constexpr bool IsNaNPattern(SoftExtended x) {
  return Exponent(x) == 0x7FFF && (x.significand() << 1) != 0;
}

// m shifted right by n with every bit shifted out ORed into the lowest bit.
inline constexpr Wide ShiftRightJam(Wide m, int n) {
  if (n <= 0) return m;
  if (n >= 128) return m != 0;
  return (m >> n) | ((m << (128 - n)) != 0);
}

inline constexpr int CountLeadingZeros(Wide m) {
  const std::uint64_t high = static_cast<std::uint64_t>(m >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
}

// The value m * 2^(exponent - 16383 - 127) (m != 0) rounded once to the format: an m whose
// bit 127 is set has the biased exponent `exponent`.
inline SoftExtended RoundAndPack(bool negative, std::int32_t exponent, Wide m) {
  const int zeros = CountLeadingZeros(m);
  if (exponent - zeros >= 1) {
    m <<= zeros;
    exponent -= zeros;
  } else {
    // Below the normal range: aligned to the denormal scale.
    const int shift = exponent - 1;
    m = shift >= 0 ? m << shift : ShiftRightJam(m, -shift);
    exponent = 0;
  }
  std::uint64_t significand = static_cast<std::uint64_t>(m >> 64);
  const std::uint64_t rest = static_cast<std::uint64_t>(m);
  if (rest > kHalf || (rest == kHalf && (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {
      significand = kIntegerBit;
      ++exponent;
    } else if (exponent == 0 && (significand & kIntegerBit) != 0) {
      exponent = 1;
    }
  }
  if (exponent >= 0x7FFF) return Infinity(negative);
  return SoftExtended::FromBits(
      static_cast<std::uint16_t>((negative ? SoftExtended::kSignBit : 0) | exponent), significand);
}

// Results of operations with an infinity, a NaN or an encoding the x87 refuses as operand.
SoftExtended SpecialSum(SoftExtended a, SoftExtended b, bool b_negative);
SoftExtended SpecialProduct(SoftExtended a, SoftExtended b);
// The NaN the x87 passes on from two operands of which at least one is a NaN.
SoftExtended PropagateNaN(SoftExtended a, SoftExtended b);

// Sum and Product for every operand, out of line: zeros, denormals, the edges of the exponent
// range and the special encodings.
SoftExtended GeneralSum(SoftExtended a, SoftExtended b, bool b_negative);
SoftExtended GeneralProduct(SoftExtended a, SoftExtended b);

// The exponents of the short paths of Sum: far enough from both ends of the range that no
// result of them is a denormal or overflows.
inline constexpr int kShortSumLowest = 66;
inline constexpr int kShortSumHighest = 0x7FFC;

// Normal operands whose exponents lie in [lowest, highest].
template <int kLowest, int kHighest>
inline constexpr bool BothNormalWithin(SoftExtended a, SoftExtended b) {
  constexpr unsigned kSpan = kHighest - kLowest;
  return ((a.significand() & b.significand()) & kIntegerBit) != 0 &&
         static_cast<unsigned>(Exponent(a) - kLowest) <= kSpan &&
         static_cast<unsigned>(Exponent(b) - kLowest) <= kSpan;
}

// The 128-bit value high:low (high's top bit set) with the biased exponent of high's top bit,
// rounded to 64 bits, ties to even; the exponent stays in range.
inline SoftExtended RoundNormal(bool negative, int exponent, std::uint64_t high,
                                std::uint64_t low) {
  const bool up = low > kHalf || (low == kHalf && (high & 1) != 0);
  high += up;
  // Only a significand of all ones carries out, to the next power of two.
  const bool carried = up && high == 0;
  high |= std::uint64_t{carried} << 63;
  exponent += carried;
  return SoftExtended::FromBits(
      static_cast<std::uint16_t>((negative ? SoftExtended::kSignBit : 0) | exponent), high);
}

// a + b with b's sign given separately, so that subtraction is the same path.
inline SoftExtended Sum(SoftExtended a, SoftExtended b, bool b_negative) {
  if (!BothNormalWithin<kShortSumLowest, kShortSumHighest>(a, b)) [[unlikely]] {
    // A normal number and a zero: the number itself, exactly.
    if (b.sign_exponent() << 1 == 0 && b.significand() == 0 && BothNormalWithin<1, 0x7FFE>(a, a)) {
      return a;
    }
    if (a.sign_exponent() << 1 == 0 && a.significand() == 0 && BothNormalWithin<1, 0x7FFE>(b, b)) {
      return SoftExtended::FromBits(
          static_cast<std::uint16_t>((b_negative ? SoftExtended::kSignBit : 0) | Exponent(b)),
          b.significand());
    }
    return GeneralSum(a, b, b_negative);
  }
  bool negative = Negative(a);
  int exponent = Exponent(a);
  int b_exponent = Exponent(b);
  std::uint64_t high = a.significand();
  std::uint64_t b_significand = b.significand();
  const bool same_sign = negative == b_negative;
  // The larger magnitude first.
  if (exponent < b_exponent || (exponent == b_exponent && high < b_significand)) {
    std::swap(exponent, b_exponent);
    std::swap(high, b_significand);
    negative = b_negative;
  }
  const int shift = exponent - b_exponent;
  if (shift >= 64) [[unlikely]] {
    // Below a quarter of the larger's last place the smaller cannot change it.
    if (shift >= 66) {
      return SoftExtended::FromBits(
          static_cast<std::uint16_t>((negative ? SoftExtended::kSignBit : 0) | exponent), high);
    }
    return GeneralSum(a, b, b_negative);
  }
  // The smaller aligned to the larger, exactly, in two words.
  const std::uint64_t b_high = b_significand >> shift;
  const std::uint64_t b_low = (b_significand << 1) << (63 - shift);
  std::uint64_t low;
  if (same_sign) {
    const std::uint64_t larger = high;
    high += b_high;
    low = b_low;
    // A carry out of the top needs one place more, the last bit kept as a sticky bit.
    const bool carry = high < larger;
    low = carry ? (high << 63 | low >> 1 | (low & 1)) : low;
    high = carry ? (high >> 1 | kIntegerBit) : high;
    exponent += carry;
  } else {
    low = 0 - b_low;
    high -= b_high + (b_low != 0);
    if ((high & kIntegerBit) == 0) {
      // Cancellation: more than one place only when the exponents differ by 0 or 1, and then
      // every bit of the difference fits in 64.
      if (high == 0) {
        if (low == 0) return Zero(false);
        high = low;
        low = 0;
        exponent -= 64;
      }
      const int zeros = std::countl_zero(high);
      high = high << zeros | (low >> 1) >> (63 - zeros);
      low <<= zeros;
      exponent -= zeros;
    }
  }
  return RoundNormal(negative, exponent, high, low);
}

inline SoftExtended Product(SoftExtended a, SoftExtended b) {
  // The biased exponent of a product of significands whose top bit is bit 126.
  const int exponent = Exponent(a) + Exponent(b) - SoftExtended::kBias;
  if (!BothNormalWithin<1, 0x7FFE>(a, b) || static_cast<unsigned>(exponent - 1) > 0x7FFB)
      [[unlikely]] {
    return GeneralProduct(a, b);
  }
  const Wide m = Wide{a.significand()} * b.significand();
  std::uint64_t high = static_cast<std::uint64_t>(m >> 64);
  std::uint64_t low = static_cast<std::uint64_t>(m);
  // The product of two significands in [2^63, 2^64) has its top bit at 127 or 126.
  const int top = static_cast<int>(high >> 63);
  const int shift = 1 - top;
  high = high << shift | (low >> 63 & static_cast<std::uint64_t>(shift));
  low <<= shift;
  return RoundNormal(Negative(a) != Negative(b), exponent + top, high, low);
}

SoftExtended Quotient(SoftExtended a, SoftExtended b);
SoftExtended SquareRoot(SoftExtended x);

// Compare for every operand.
inline int GeneralCompare(SoftExtended a, SoftExtended b) {
  if (IsNaNPattern(a) || IsNaNPattern(b)) return 2;
  const bool a_zero = a.significand() == 0;
  const bool b_zero = b.significand() == 0;
  if (a_zero && b_zero) return 0;
  const bool a_negative = Negative(a) && !a_zero;
  const bool b_negative = Negative(b) && !b_zero;
  if (a_negative != b_negative) return a_negative ? -1 : 1;
  const int a_exponent = a_zero ? 0 : ScaleExponent(a);
  const int b_exponent = b_zero ? 0 : ScaleExponent(b);
  int order = 0;
  if (a_exponent != b_exponent) {
    order = a_exponent < b_exponent ? -1 : 1;
  } else if (a.significand() != b.significand()) {
    order = a.significand() < b.significand() ? -1 : 1;
  }
  return a_negative ? -order : order;
}

// -1, 0 or 1 for ordered operands; 2 when either is a NaN.
inline int Compare(SoftExtended a, SoftExtended b) {
  if (!BothNormalWithin<1, 0x7FFE>(a, b)) [[unlikely]] {
    return GeneralCompare(a, b);
  }
  if (Negative(a) != Negative(b)) return Negative(a) ? -1 : 1;
  // Normal numbers of one sign are ordered by exponent, then significand.
  int order = 0;
  if (a.sign_exponent() != b.sign_exponent()) {
    order = a.sign_exponent() < b.sign_exponent() ? -1 : 1;
  } else if (a.significand() != b.significand()) {
    order = a.significand() < b.significand() ? -1 : 1;
  }
  return Negative(a) ? -order : order;
}

// ToInt32 for every operand, out of line.
std::optional<std::int32_t> GeneralToInt32(SoftExtended x, bool truncate);

// The integer nearest to x (ties to even) or x truncated, when it fits a 32-bit integer;
// nothing for NaN, infinity and every value out of that range.
inline std::optional<std::int32_t> ToInt32(SoftExtended x, bool truncate) {
  // Normal numbers 1 <= |x| < 2^31 the short way: the integer part is the significand's top
  // bits, the rest decides the rounding.
  const int power = Exponent(x) - SoftExtended::kBias;
  const std::uint64_t significand = x.significand();
  if ((significand & kIntegerBit) != 0 && static_cast<unsigned>(power) <= 30) {
    const int shift = 63 - power;  // 33 .. 63
    std::uint64_t magnitude = significand >> shift;
    const std::uint64_t rest = significand << (64 - shift);
    if (!truncate) magnitude += (rest > kHalf) | ((rest == kHalf) & magnitude);
    // magnitude <= 2^31: only -2^31 fits of that.
    if (Negative(x)) {
      if (magnitude > 0x8000'0000u) return std::nullopt;
      return static_cast<std::int32_t>(0 - static_cast<std::uint32_t>(magnitude));
    }
    if (magnitude > 0x7FFF'FFFFu) return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
  }
  return GeneralToInt32(x, truncate);
}

}  // namespace soft_extended

inline SoftExtended operator+(SoftExtended a, SoftExtended b) {
  return soft_extended::Sum(a, b, soft_extended::Negative(b));
}
inline SoftExtended operator-(SoftExtended a, SoftExtended b) {
  return soft_extended::Sum(a, b, !soft_extended::Negative(b));
}
inline SoftExtended operator*(SoftExtended a, SoftExtended b) {
  return soft_extended::Product(a, b);
}
inline SoftExtended operator/(SoftExtended a, SoftExtended b) {
  return soft_extended::Quotient(a, b);
}
inline constexpr SoftExtended operator-(SoftExtended x) {
  return SoftExtended::FromBits(x.sign_exponent() ^ SoftExtended::kSignBit, x.significand());
}
inline SoftExtended& operator+=(SoftExtended& a, SoftExtended b) {
  return a = a + b;
}
inline SoftExtended& operator-=(SoftExtended& a, SoftExtended b) {
  return a = a - b;
}
inline SoftExtended& operator*=(SoftExtended& a, SoftExtended b) {
  return a = a * b;
}
inline SoftExtended& operator/=(SoftExtended& a, SoftExtended b) {
  return a = a / b;
}

inline bool operator==(SoftExtended a, SoftExtended b) {
  return soft_extended::Compare(a, b) == 0;
}
inline bool operator<(SoftExtended a, SoftExtended b) {
  return soft_extended::Compare(a, b) == -1;
}
inline bool operator>(SoftExtended a, SoftExtended b) {
  return soft_extended::Compare(a, b) == 1;
}
inline bool operator<=(SoftExtended a, SoftExtended b) {
  const int order = soft_extended::Compare(a, b);
  return order == -1 || order == 0;
}
inline bool operator>=(SoftExtended a, SoftExtended b) {
  const int order = soft_extended::Compare(a, b);
  return order == 1 || order == 0;
}

// The sign cleared, as the x87's FABS does, NaNs included.
inline constexpr SoftExtended Abs(SoftExtended x) {
  return SoftExtended::FromBits(x.sign_exponent() & SoftExtended::kExponentMask, x.significand());
}
inline SoftExtended Sqrt(SoftExtended x) {
  return soft_extended::SquareRoot(x);
}
inline bool IsNaN(SoftExtended x) {
  return soft_extended::IsNaNPattern(x);
}

inline std::optional<std::int32_t> NearestInt32(SoftExtended x) {
  return soft_extended::ToInt32(x, false);
}
inline std::optional<std::int32_t> TruncatedInt32(SoftExtended x) {
  return soft_extended::ToInt32(x, true);
}

}  // namespace curvarium
