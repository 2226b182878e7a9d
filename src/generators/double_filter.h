// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>

namespace curvarium::double_filter {

// Decisions about an 80-bit result from a double approximation of it, for the software
// arithmetic: the approximation comes from IEEE double operations (the same on every
// processor, contraction being off), and a stated bound on its distance from the 80-bit result
// decides the rounding that follows whenever no rounding boundary lies within the bound. The
// caller computes the 80-bit expression itself when a decision is refused.

// |x| without a branch or a library call.
inline double Magnitude(double x) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63));
}

// The float store of a value known to lie strictly within `error` of `approx`, for an error of
// at least 2^-52 |approx| (and finite). Rounding to float is monotonic, so when both ends of
// a wider interval, approx -+ 2 error, store to the same float (zeros of different signs being
// different) every value between does too. Those ends, rounded to double, move by at most
// 2^-53 (|approx| + 2 error) < error, so they still enclose the value.
// The stored float is taken from approx itself, which lies between, so that the decision is
// no step in the chain of dependent operations that a loop may carry.
inline bool StoreFloat(double approx, double error, float& stored) {
  const float low = static_cast<float>(approx - 2 * error);
  const float high = static_cast<float>(approx + 2 * error);
  stored = static_cast<float>(approx);
  return (error < 0x1p1000) &
         (std::bit_cast<std::uint32_t>(low) == std::bit_cast<std::uint32_t>(high));
}

// The integer nearest to x, ties to even as the 80-bit rounding does, for magnitudes below
// 2^51: adding and taking off 1.5 * 2^52 rounds at the units' place.
inline double NearestInteger(double x) {
  constexpr double kRoundingShift = 0x1.8p52;
  return (x + kRoundingShift) - kRoundingShift;
}

// Round(x) of a value a double holds exactly; refused from 2^30 in magnitude on (where the
// 80-bit rounding may overflow) and for a NaN.
inline bool RoundExactToInt32(double x, std::int32_t& rounded) {
  if (!(Magnitude(x) < 0x1p30)) return false;
  rounded = static_cast<std::int32_t>(NearestInteger(x));
  return true;
}

// The integer nearest to a value known to lie strictly within `error` of `approx`, which is
// below 2^30 in magnitude: refused where the interval reaches a half-integer, where a rounding
// to even might go either way.
inline bool RoundToInt32(double approx, double error, std::int32_t& rounded) {
  const double nearest = NearestInteger(approx);
  // Both exact: nearest is within 1/2 of approx, and the sum rounds up at most, so a sum below
  // 1/2 means the exact sum is below it too. A NaN refuses.
  const bool inside = Magnitude(approx - nearest) + error < 0.5;
  if (!(inside & (Magnitude(approx) < 0x1p30))) return false;
  rounded = static_cast<std::int32_t>(nearest);
  return true;
}

// The Real6 store of a value known to lie at most `error` from `approx`, for an error of at
// least 2^-52 |approx|, as the double that holds it. A Real6 store rounds the magnitude of
// the 80-bit significand by its first dropped bit, bit 23; a double's 80-bit form has that bit
// at bit 12 of its fraction, so adding 2^12 and clearing the 13 bits below the kept ones is the
// store of a double in the Real6 range. The store is monotonic: when both ends of the wider
// interval approx -+ 2 error (which still encloses the value, as in StoreFloat) store to the
// same Real6, so does every value between. Refused outside 2^-120 .. 2^120, where the store may
// flush to zero or overflow, and for a zero.
inline double Real6Rounding(double x) {
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(x) + 0x1000) & ~std::uint64_t{0x1FFF});
}

inline bool StoreReal6(double approx, double error, double& stored) {
  const double low = approx - 2 * error;
  const double high = approx + 2 * error;
  stored = Real6Rounding(approx);
  const double magnitude = Magnitude(approx);
  return (magnitude >= 0x1p-120) & (magnitude <= 0x1p120) & (error < 0x1p100) &
         (std::bit_cast<std::uint64_t>(Real6Rounding(low)) ==
          std::bit_cast<std::uint64_t>(Real6Rounding(high)));
}

// A value known to lie at most `error` from `approx`, which is below 2^30 in magnitude,
// truncated toward zero, for an error of at least 2^-52 |approx| (or none): refused where the
// wider interval reaches a nonzero integer, since truncation is monotonic and constant between
// them.
inline bool TruncToInt32(double approx, double error, std::int32_t& truncated) {
  if (!((Magnitude(approx) < 0x1p30) & (error < 1))) return false;
  truncated = static_cast<std::int32_t>(approx);
  return static_cast<std::int32_t>(approx - 2 * error) ==
         static_cast<std::int32_t>(approx + 2 * error);
}

}  // namespace curvarium::double_filter
