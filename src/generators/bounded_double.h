// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "generators/double_filter.h"

namespace curvarium {

// An 80-bit expression followed in IEEE double: `value` is the expression evaluated in double,
// operation by operation as the 80-bit one is, and `error` a bound on its distance from the
// 80-bit result. Each operation's bound is proven below; a Real6 store is decided where no
// rounding boundary lies within the bound (StoreReal6), and the caller evaluates the 80-bit
// expression itself where it is refused.
//
// Conditions every operation relies on: operands and results are 0 or of magnitude between
// 2^-900 and 2^900, so that no double or 80-bit operation leaves the normal numbers; and the
// error is 0 (both evaluations exact, the same real number) or at least 2^-52 |value|. Each
// inexact operation adds at least 2^-52 |value| and halving halves both, so the second holds
// throughout; the callers state why the first does.
//
// Every bound is computed in double with rounding to nearest, which may make a sum or product
// smaller by a factor (1 - 2^-53) per rounding: the factors (1 + 2^-40) and (1 + 2^-18) and the
// 2^-52 for a rounding in both formats (which need 2^-53 + 2^-64 and a little) absorb those.
struct BoundedDouble {
  double value;
  double error;

  // A value both formats hold: a Real6, a Single or a double.
  static BoundedDouble Exact(double value) { return {value, 0}; }
};

namespace bounded_double {

using double_filter::Magnitude;

// The error of an operation whose bound the argument below does not give.
inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The 80-bit sum s = fl64(a + b) against v = fl53(a' + b'): |s - v| <= 2^-64 |a + b| +
// (e_a + e_b) + 2^-53 |a' + b'|, and |a + b| <= |a' + b'| + e_a + e_b with |a' + b'| <=
// (1 + 2^-52) |v|. Where both operands are exact and the double sum is too (its rounding error,
// by Knuth's two-sum, is 0), so is the 80-bit one, of the same operands: error 0.
inline BoundedDouble Add(BoundedDouble a, BoundedDouble b) {
  const double sum = a.value + b.value;
  const double b_part = sum - a.value;
  const double rest = (a.value - (sum - b_part)) + (b.value - b_part);
  const double operand_error = a.error + b.error;
  if ((operand_error == 0) & (rest == 0)) return {sum, 0};
  return {sum, operand_error * (1 + 0x1p-40) + Magnitude(sum) * 0x1p-52};
}
inline BoundedDouble Negate(BoundedDouble a) {
  return {-a.value, a.error};
}
inline BoundedDouble Subtract(BoundedDouble a, BoundedDouble b) {
  return Add(a, Negate(b));
}

// Exact in both formats.
inline BoundedDouble Half(BoundedDouble a) {
  return {a.value * 0.5, a.error * 0.5};
}

// The number of significant bits of a double's significand, 53 at most: from its leading bit to
// its last 1 bit (a zero counts as none).
inline int SignificantBits(double x) {
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
  const std::uint64_t significand =
      (std::bit_cast<std::uint64_t>(x) & kFraction) | (std::uint64_t{1} << 52);
  return x == 0 ? 0 : 53 - std::countr_zero(significand);
}

// |a b - a' b'| <= |a| e_b + |b'| e_a <= |a'| e_b + |b'| e_a + e_a e_b, then the two roundings
// as for a sum. The bound holds whether or not the product happens to be exact.
inline BoundedDouble MultiplyInexact(BoundedDouble a, BoundedDouble b) {
  const double product = a.value * b.value;
  const double operand_error =
      Magnitude(a.value) * b.error + Magnitude(b.value) * a.error + a.error * b.error;
  return {product, operand_error * (1 + 0x1p-40) + Magnitude(product) * 0x1p-52};
}
// Exact operands whose significands have at most 53 significant bits between them have an exact
// product in both formats: error 0, so that a store of it that meets a tie is decided too.
inline BoundedDouble Multiply(BoundedDouble a, BoundedDouble b) {
  if ((a.error == 0) & (b.error == 0) &&
      SignificantBits(a.value) + SignificantBits(b.value) <= 53) {
    return {a.value * b.value, 0};
  }
  return MultiplyInexact(a, b);
}
// Squares are taken as inexact: an exact one needs an operand of at most 26 bits, and a store
// that meets a tie through it is refused, not decided wrongly.
inline BoundedDouble Square(BoundedDouble a) {
  return MultiplyInexact(a, a);
}

// For e_b <= 2^-20 |b'|: |a / b - a' / b'| = |(a - a') b' - a' (b - b')| / |b b'| <=
// (e_a + |a' / b'| e_b) / |b|, with |b| >= (1 - 2^-20) |b'| and |a' / b'| <= (1 + 2^-52) |v|.
// A divisor known less well gives an infinite error, which every decision refuses.
inline BoundedDouble Divide(BoundedDouble a, BoundedDouble b) {
  const double quotient = a.value / b.value;
  const double divisor = Magnitude(b.value);
  if (!(b.error <= divisor * 0x1p-20)) return {quotient, kUnbounded};
  const double operand_error = (a.error + Magnitude(quotient) * b.error) / divisor;
  return {quotient, operand_error * (1 + 0x1p-18) + Magnitude(quotient) * 0x1p-52};
}

// For a' > 0: |sqrt(a) - sqrt(a')| = |a - a'| / (sqrt(a) + sqrt(a')) <= e_a / sqrt(a'), with
// sqrt(a') <= (1 + 2^-52) v. A square root of 0 is exact; of an operand that may be negative or
// 0 without being exactly 0 it is refused as above.
inline BoundedDouble SquareRoot(BoundedDouble a) {
  const double root = std::sqrt(a.value);
  if (a.error == 0 && a.value == 0) return {root, 0};
  if (!(a.value > a.error)) return {root, kUnbounded};
  return {root, a.error / root * (1 + 0x1p-40) + root * 0x1p-52};
}

// The Real6 store of a value that is exactly `exact`, in range: its 53-bit significand rounded
// to 40 bits by the first dropped bit, half up on the magnitude. False out of the range
// 2^-127 .. 2^126, where a rounding might leave the format's exponents.
inline bool StoreExactReal6(double exact, std::uint64_t& stored_bits) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(exact);
  const std::uint32_t exponent = static_cast<std::uint32_t>(bits >> 52) & 0x7FF;
  constexpr std::uint32_t kLowExponent = 1023 - 127;
  constexpr std::uint32_t kHighExponent = 1023 + 125;
  stored_bits = (bits + 0x1000) & ~std::uint64_t{0x1FFF};
  return exponent - kLowExponent <= kHighExponent - kLowExponent;
}

// The Real6 store of the 80-bit result, as a double; false where the bound does not decide it.
// An exact 0 stores to 0. Otherwise the store is monotonic, so when both ends of the wider
// interval value -+ 2 error store to the same value (both in range), so does every value
// between; rounded to double those ends move by at most 2^-53 (|value| + 2 error) <= error
// (the error being at least 2^-52 |value|), so they still enclose the 80-bit result.
inline bool StoreReal6(BoundedDouble x, double& stored) {
  std::uint64_t low;
  std::uint64_t high;
  if (x.error == 0) {
    if (x.value == 0) {
      stored = 0;
      return true;
    }
    const bool in_range = StoreExactReal6(x.value, low);
    stored = std::bit_cast<double>(low);
    return in_range;
  }
  const bool low_in_range = StoreExactReal6(x.value - 2 * x.error, low);
  const bool high_in_range = StoreExactReal6(x.value + 2 * x.error, high);
  stored = std::bit_cast<double>(low);
  return low_in_range & high_in_range & (low == high) & (x.error < 0x1p900);
}

}  // namespace bounded_double
}  // namespace curvarium
