// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/soft_extended.h"

#include <cmath>

namespace curvarium {

namespace soft_extended {

namespace {

SoftExtended Quiet(SoftExtended x) {
  return SoftExtended::FromBits(x.sign_exponent(), x.significand() | kQuietBit);
}

bool IsQuiet(SoftExtended x) {
  return (x.significand() & kQuietBit) != 0;
}

// Infinity has exactly the integer bit; every other 0x7FFF pattern with it is a NaN.
bool IsInfinity(SoftExtended x) {
  return Exponent(x) == 0x7FFF && x.significand() == kIntegerBit;
}

// A binary interchange format with `kFractionBits` stored fraction bits and `kExponentBits`
// exponent bits (float, double), held in the low bits of a 64-bit word.
template <int kFractionBits, int kExponentBits>
struct Binary {
  static constexpr int kMaxField = (1 << kExponentBits) - 1;
  static constexpr int kBias = (1 << (kExponentBits - 1)) - 1;
  static constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
  static constexpr int kSignShift = kFractionBits + kExponentBits;
  // The scale of the lowest fraction bit of a denormal.
  static constexpr int kDenormalScale = 1 - kBias - kFractionBits;

  static SoftExtended Widen(std::uint64_t bits) {
    const bool negative = ((bits >> kSignShift) & 1) != 0;
    const int field = static_cast<int>((bits >> kFractionBits) & kMaxField);
    const std::uint64_t fraction = bits & kFractionMask;
    const std::uint16_t sign = negative ? SoftExtended::kSignBit : 0;
    if (field == kMaxField) {
      if (fraction == 0) return Infinity(negative);
      return SoftExtended::FromBits(sign | 0x7FFF,
                                    kIntegerBit | kQuietBit | fraction << (63 - kFractionBits));
    }
    if (field == 0) {
      if (fraction == 0) return Zero(negative);
      const int zeros = std::countl_zero(fraction);
      const int exponent = kDenormalScale + 63 - zeros;
      return SoftExtended::FromBits(
          static_cast<std::uint16_t>(sign | (exponent + SoftExtended::kBias)), fraction << zeros);
    }
    return SoftExtended::FromBits(
        static_cast<std::uint16_t>(sign | (field - kBias + SoftExtended::kBias)),
        kIntegerBit | fraction << (63 - kFractionBits));
  }

  static std::uint64_t Narrow(SoftExtended x) {
    const std::uint64_t sign = std::uint64_t{Negative(x)} << kSignShift;
    const std::uint64_t infinity = sign | std::uint64_t{kMaxField} << kFractionBits;
    std::uint64_t significand = x.significand();
    if (Exponent(x) == 0x7FFF) {
      if ((significand << 1) == 0) return infinity;
      const std::uint64_t fraction = (significand >> (63 - kFractionBits)) & kFractionMask;
      return infinity | fraction | std::uint64_t{1} << (kFractionBits - 1);
    }
    if (significand == 0) return sign;
    const int zeros = std::countl_zero(significand);
    significand <<= zeros;
    int exponent = ScaleExponent(x) - zeros - SoftExtended::kBias;
    if (exponent > kBias) return infinity;
    if (exponent >= 1 - kBias) {
      constexpr int kDropped = 63 - kFractionBits;
      std::uint64_t kept = significand >> kDropped;
      const std::uint64_t rest = significand & ((std::uint64_t{1} << kDropped) - 1);
      const std::uint64_t half = std::uint64_t{1} << (kDropped - 1);
      if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
      if (kept >> (kFractionBits + 1) != 0) {
        kept >>= 1;
        ++exponent;
        if (exponent > kBias) return infinity;
      }
      return sign | std::uint64_t(exponent + kBias) << kFractionBits | (kept & kFractionMask);
    }
    // A denormal of the narrow format; rounding up may reach its smallest normal, whose
    // encoding is the carry into the exponent field.
    const Wide m = ShiftRightJam(Wide{significand} << 64, 63 + kDenormalScale - exponent);
    std::uint64_t kept = static_cast<std::uint64_t>(m >> 64);
    const std::uint64_t rest = static_cast<std::uint64_t>(m);
    if (rest > kHalf || (rest == kHalf && (kept & 1) != 0)) ++kept;
    return sign | kept;
  }
};

using DoubleFormat = Binary<52, 11>;
using FloatFormat = Binary<23, 8>;

// The significand shifted until its integer bit is set, with the biased exponent lowered to
// match (below 1 for denormals).
struct Normalized {
  std::uint64_t significand;
  std::int32_t exponent;
};

Normalized Normalize(SoftExtended x) {
  const int zeros = std::countl_zero(x.significand());
  return {x.significand() << zeros, ScaleExponent(x) - zeros};
}

// The integer square root of m, m >= 2^126.
std::uint64_t IntegerSquareRoot(Wide m) {
  // A seed from the double square root (correctly rounded on every IEEE processor) and one
  // Newton step come within one of the root; the corrections below make it exact.
  const double seed = std::sqrt(static_cast<double>(m));
  Wide root = seed >= 0x1p64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(seed);
  root = (root + m / root) >> 1;
  if (root > ~std::uint64_t{0}) root = ~std::uint64_t{0};
  while (root * root > m) --root;
  while (root < ~std::uint64_t{0} && (root + 1) * (root + 1) <= m) ++root;
  return static_cast<std::uint64_t>(root);
}

}  // namespace

SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
  if (!IsNaNPattern(a)) return Quiet(b);
  if (!IsNaNPattern(b)) return Quiet(a);
  // A quiet NaN wins over a signalling one; between two of a kind the larger significand,
  // and between equal significands the positive one.
  if (IsQuiet(a) != IsQuiet(b)) return IsQuiet(a) ? a : b;
  if (a.significand() != b.significand()) {
    return Quiet(a.significand() > b.significand() ? a : b);
  }
  return Quiet(Negative(a) ? b : a);
}

SoftExtended SpecialSum(SoftExtended a, SoftExtended b, bool b_negative) {
  if (IsNaNPattern(a) || IsNaNPattern(b)) return PropagateNaN(a, b);
  if (NeedsSpecialCase(a) && !IsInfinity(a)) return DefaultNaN();
  if (NeedsSpecialCase(b) && !IsInfinity(b)) return DefaultNaN();
  if (IsInfinity(a)) {
    if (IsInfinity(b) && Negative(a) != b_negative) return DefaultNaN();
    return a;
  }
  return Infinity(b_negative);
}

SoftExtended SpecialProduct(SoftExtended a, SoftExtended b) {
  if (IsNaNPattern(a) || IsNaNPattern(b)) return PropagateNaN(a, b);
  if (NeedsSpecialCase(a) && !IsInfinity(a)) return DefaultNaN();
  if (NeedsSpecialCase(b) && !IsInfinity(b)) return DefaultNaN();
  if (a.significand() == 0 || b.significand() == 0) return DefaultNaN();  // infinity * 0
  return Infinity(Negative(a) != Negative(b));
}

SoftExtended GeneralSum(SoftExtended a, SoftExtended b, bool b_negative) {
  if (NeedsSpecialCase(a) || NeedsSpecialCase(b)) return SpecialSum(a, b, b_negative);
  bool a_negative = Negative(a);
  std::uint64_t a_significand = a.significand();
  std::uint64_t b_significand = b.significand();
  if (b_significand == 0) {
    if (a_significand == 0) return Zero(a_negative && b_negative);
    return RoundAndPack(a_negative, ScaleExponent(a) + 64, a_significand);
  }
  if (a_significand == 0) return RoundAndPack(b_negative, ScaleExponent(b) + 64, b_significand);
  int a_exponent = ScaleExponent(a);
  int b_exponent = ScaleExponent(b);
  if (a_exponent < b_exponent || (a_exponent == b_exponent && a_significand < b_significand)) {
    std::swap(a_exponent, b_exponent);
    std::swap(a_significand, b_significand);
    std::swap(a_negative, b_negative);
  }
  // Both significands below bit 126 leave room for the carry of a sum.
  const Wide larger = Wide{a_significand} << 62;
  const Wide smaller = ShiftRightJam(Wide{b_significand} << 62, a_exponent - b_exponent);
  const Wide m = a_negative == b_negative ? larger + smaller : larger - smaller;
  if (m == 0) return Zero(false);
  return RoundAndPack(a_negative, a_exponent + 2, m);
}

SoftExtended GeneralProduct(SoftExtended a, SoftExtended b) {
  if (NeedsSpecialCase(a) || NeedsSpecialCase(b)) return SpecialProduct(a, b);
  const bool negative = Negative(a) != Negative(b);
  if (a.significand() == 0 || b.significand() == 0) return Zero(negative);
  return RoundAndPack(negative, ScaleExponent(a) + ScaleExponent(b) - 16382,
                      Wide{a.significand()} * b.significand());
}

SoftExtended Quotient(SoftExtended a, SoftExtended b) {
  const bool negative = Negative(a) != Negative(b);
  if (NeedsSpecialCase(a) || NeedsSpecialCase(b)) {
    if (IsNaNPattern(a) || IsNaNPattern(b)) return PropagateNaN(a, b);
    if (!IsInfinity(a) && NeedsSpecialCase(a)) return DefaultNaN();
    if (!IsInfinity(b) && NeedsSpecialCase(b)) return DefaultNaN();
    if (IsInfinity(a)) return IsInfinity(b) ? DefaultNaN() : Infinity(negative);
    return Zero(negative);  // finite / infinity
  }
  if (b.significand() == 0) return a.significand() == 0 ? DefaultNaN() : Infinity(negative);
  if (a.significand() == 0) return Zero(negative);
  const Normalized dividend = Normalize(a);
  const Normalized divisor = Normalize(b);
  // The quotient of the significands lies in (2^63, 2^65); two more quotient bits from the
  // remainder give the rounding bit in either case, and what remains the sticky bit.
  const Wide numerator = Wide{dividend.significand} << 64;
  const Wide quotient = numerator / divisor.significand;
  const Wide remainder = (numerator % divisor.significand) << 2;
  const Wide next_bits = remainder / divisor.significand;
  const bool inexact = remainder % divisor.significand != 0;
  return RoundAndPack(negative, dividend.exponent - divisor.exponent + 16385,
                      (quotient << 2 | next_bits) << 59 | Wide{inexact});
}

SoftExtended SquareRoot(SoftExtended x) {
  if (IsNaNPattern(x)) return Quiet(x);
  if (NeedsSpecialCase(x) && !IsInfinity(x)) return DefaultNaN();
  if (x.significand() == 0) return x;  // +0 and -0 stay
  if (Negative(x)) return DefaultNaN();
  if (IsInfinity(x)) return x;
  const Normalized n = Normalize(x);
  // x = significand * 2^power; an even power halves exactly.
  const std::int32_t power = n.exponent - 16446;
  const int shift = (power & 1) != 0 ? 63 : 64;
  const Wide m = Wide{n.significand} << shift;
  const std::int32_t half_power = (power - shift) / 2;
  const std::uint64_t root = IntegerSquareRoot(m);
  const Wide remainder = m - Wide{root} * root;
  // A square root of an integer is never halfway between two integers.
  std::uint64_t rest = 0;
  if (remainder > root) {
    rest = kHalf | 1;
  } else if (remainder != 0) {
    rest = 1;
  }
  return RoundAndPack(false, half_power + 16446, Wide{root} << 64 | rest);
}

std::optional<std::int32_t> GeneralToInt32(SoftExtended x, bool truncate) {
  if (Exponent(x) == 0x7FFF) return std::nullopt;
  const std::uint64_t significand = x.significand();
  if (significand == 0) return 0;
  const int shift = 16446 - ScaleExponent(x);
  if (shift <= 0) return std::nullopt;  // at least 2^63
  const Wide m = ShiftRightJam(Wide{significand} << 64, shift);
  std::uint64_t magnitude = static_cast<std::uint64_t>(m >> 64);
  const std::uint64_t rest = static_cast<std::uint64_t>(m);
  if (!truncate && (rest > kHalf || (rest == kHalf && (magnitude & 1) != 0))) ++magnitude;
  if (Negative(x)) {
    if (magnitude > 0x8000'0000u) return std::nullopt;
    return static_cast<std::int32_t>(0 - static_cast<std::uint32_t>(magnitude));
  }
  if (magnitude > 0x7FFF'FFFFu) return std::nullopt;
  return static_cast<std::int32_t>(magnitude);
}

}  // namespace soft_extended

SoftExtended SoftExtended::FromUnusualDouble(double value) {
  return soft_extended::DoubleFormat::Widen(std::bit_cast<std::uint64_t>(value));
}

SoftExtended SoftExtended::FromUnusualFloat(float value) {
  return soft_extended::FloatFormat::Widen(std::bit_cast<std::uint32_t>(value));
}

double SoftExtended::UnusualToDouble() const {
  return std::bit_cast<double>(soft_extended::DoubleFormat::Narrow(*this));
}

float SoftExtended::UnusualToFloat() const {
  return std::bit_cast<float>(
      static_cast<std::uint32_t>(soft_extended::FloatFormat::Narrow(*this)));
}

}  // namespace curvarium
