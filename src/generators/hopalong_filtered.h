// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>

#include "core/real6.h"
#include "core/rounding.h"
#include "generators/double_filter.h"
#include "generators/hopalong.h"

namespace curvarium {

// A point of the orbit.
struct HopalongPoint {
  Real6 x;
  Real6 y;
};

// x' = y - sign(x) * sqrt(|b * x + c|), y' = a - x in the 80-bit arithmetic, each new
// coordinate stored as Real6.
inline HopalongPoint HopalongStep(Real6 a, Real6 b, Real6 c, HopalongPoint point) {
  const std::int32_t s = SignOf(point.x);
  Extended t = b * point.x;
  t = c + t;
  t = Abs(t);
  t = Sqrt(t);
  t = Extended(s) * t;
  return {Real6(point.y - t), Real6(a - point.x)};
}

// The Real6 store of a value within `error` of `approx` (StoreReal6, which decides for an
// error of 0 too: both ends of its interval are then the value itself), or of a zero known
// exactly, which stores to 0.
inline bool StoreReal6OrExactZero(double approx, double error, double& stored) {
  const bool decided = double_filter::StoreReal6(approx, error, stored);
  const bool exact_zero = (approx == 0) & (error == 0);
  if (exact_zero) stored = 0;
  return decided | exact_zero;
}

// The same step from the doubles that hold a, b, c, x and y, decided in double where a proven
// bound allows it: x' and y' as the doubles of their Real6 values, or false, and then the
// caller takes HopalongStep.
//
// With u = 2^-53 and v = 2^-64, each double operation is off by a factor (1 + d), |d| <= u,
// each 80-bit one by (1 + e), |e| <= v; s = sign(x) is exact, and no value comes near the
// smallest or largest normal numbers of either format (products of two Real6 values lie between
// 2^-256 and 2^254), so that holds for every result, zeros included. The double step p = b x,
// q = c + p, t = sqrt|q|, d = y - s t against the 80-bit one P, Q, T, X, with
// k = (u + v) / (1 - u) < u (1 + 2^-10):
// - |p - P| <= (u + v) |b x| <= k |p|.
// - |q - Q| <= u |c + p| + |p - P| + v |c + P| <= k (1 + v) (|p| + |q|) = E_q.
// - |sqrt|Q| - sqrt|q|| = ||Q| - |q|| / (sqrt|Q| + sqrt|q|) <= E_q / sqrt|q|, and
//   sqrt|q| >= t / (1 + u), so |T - t| <= (1 + v)(1 + u) E_q / t + k t = E_t.
// - |d - X| <= u |y - s t| + |s| |t - T| + v |y - s T| <= k |d| + (1 + v) |s| E_t, which is
//   below u (1 + 2^-9) (|d| + t + (|p| + |q|) / t) for s = -1 or 1. The bound below is twice
//   that expression computed in double (four roundings, each at most a factor 1 - u), so it
//   is larger, and at least 2^-52 |d| as StoreReal6 needs (a rounded sum of |d| and values
//   that are not negative is not below |d|). A t of 0 makes it infinite or NaN, and
//   StoreReal6 refuses. For s = 0 (x = 0), d and X are y itself: the bound is 0.
// - e = a - x: |e - (a - x) in 80 bits| <= (u + v) |a - x| <= 2^-52 |e|. When the difference is
//   exact in double (TwoSum's error is 0) it is exact in 80 bits too and the bound is 0: a
//   difference of Real6 values often lies on a Real6 half, which no interval around it decides.
inline bool HopalongStepInDouble(double a, double b, double c, double x, double y, double& x_next,
                                 double& y_next) {
  using double_filter::Magnitude;
  const double s = static_cast<double>((x > 0) - (x < 0));
  const double p = b * x;
  const double q = c + p;
  const double t = std::sqrt(Magnitude(q));
  const double d = y - s * t;
  const double x_error =
      s == 0 ? 0.0 : 0x1p-52 * (Magnitude(d) + t + (Magnitude(p) + Magnitude(q)) / t);
  const double e = a - x;
  // TwoSum of a and -x: the rounding error of e, exactly.
  const double a_part = e + x;
  const double x_part = e - a_part;
  const double rounding = (a - a_part) + (-x - x_part);
  const double y_error = rounding == 0 ? 0.0 : 0x1p-52 * Magnitude(e);
  // Both parts are stored before either is judged.
  const bool x_stored = StoreReal6OrExactZero(d, x_error, x_next);
  const bool y_stored = StoreReal6OrExactZero(e, y_error, y_next);
  return x_stored && y_stored;
}

// Round(m * value) for two Real6 values, as Hopalong plots each point. The software arithmetic
// decides it from a double product where a proven bound allows it and rounds the 80-bit
// product where it does not; the hardware build rounds the 80-bit product.
//
// Every Real6 value is a double. s = m value rounded to 80 bits lies within 2^-64 |m value| of
// the product, and v, the product in double, within 2^-53 |m value|: |s - v| < 2^-52 (1 +
// 2^-11) |m value| < 2^-51 |v|.
inline bool RoundProductInDouble(double m, double value, std::int32_t& rounded) {
  const double v = m * value;
  return double_filter::RoundToInt32(v, double_filter::Magnitude(v) * 0x1p-51, rounded);
}
inline bool RoundProductInDouble(Real6 m, Real6 value, std::int32_t& rounded) {
  return RoundProductInDouble(m.AsDouble(), value.AsDouble(), rounded);
}

inline std::int32_t RoundProduct(Real6 m, Real6 value) {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
  std::int32_t rounded;
  if (RoundProductInDouble(m, value, rounded)) [[likely]]
    return rounded;
#endif
  return Round(m * value);
}

}  // namespace curvarium
