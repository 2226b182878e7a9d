// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/extended.h"
#include "core/real6.h"
#include "drawing/drawing_target.h"
#include "generators/double_filter.h"
#include "generators/epicycloid.h"
#include "generators/program_state.h"

namespace curvarium {

// The roulettes' stores and truncations decided in double, for the software arithmetic: each
// decision takes IEEE double operations on the nearest doubles of the 80-bit operands, and a
// stated bound on the distance of the double from the 80-bit result; where a rounding boundary
// lies within the bound, the 80-bit expression decides. The sines, the sine's argument and the
// loop's invariants are the exact 80-bit values. The results are the same bits as
// DrawExactRoulette's.
//
// Notation: w = 2^-53, the relative rounding of a double operation and of an 80-bit value to
// its nearest double; 2^-64, that of an 80-bit operation. No value below comes near the ends
// of the double range: the operands are at least 2^-256 (Real6 values and their sums and
// products, the sines and cosines of arguments below 2^63) or 0, and at most 2^260, so every
// rounding is relative.

// Real6(t + step), the next rolling angle: v = t + step_d in double. The 80-bit sum lies within
// 2^-64 |t + step| of the exact one, v within w |step| + w |v|, so
// |s - v| < 2.02 w (|t| + |step|) < 2^-51 (|t| + |step_d|), with step_d the nearest double of
// step.
inline bool NextAngleInDouble(Real6 t, double step_d, Real6& next) {
  const double t_d = t.AsDouble();
  const double v = t_d + step_d;
  const double error = (double_filter::Magnitude(t_d) + double_filter::Magnitude(step_d)) * 0x1p-51;
  double stored;
  if (!double_filter::StoreReal6(v, error, stored)) [[unlikely]]
    return false;
  next = Real6(Extended::FromDouble(stored));
  return true;
}

// Real6(sum * p - pen * q), a coordinate of the pen before scaling, from the nearest doubles of
// the four 80-bit operands. With M = |sum p| + |pen q|: the 80-bit products and difference lie
// within 2^-64 M, 2^-64 M (1 + 2^-64) of the exact ones, so the 80-bit result within 2^-62.9 M
// of the exact difference; each double product within 3.01 w of its exact one (two operands
// rounded, one product), the double difference v within 3.01 w M + w (1 + 3.01 w) M. So the two
// lie less than 4.03 w M apart, and M < (1 + 3.02 w) (|p_d sum_d| + |q_d pen_d|): the bound is
// 2^-50 (|sum_d p_d| + |pen_d q_d|), twice that.
inline bool StoreDifferenceInDouble(double sum_d, double p_d, double pen_d, double q_d,
                                    Real6& stored) {
  const double first = sum_d * p_d;
  const double second = pen_d * q_d;
  const double v = first - second;
  const double error =
      (double_filter::Magnitude(first) + double_filter::Magnitude(second)) * 0x1p-50;
  double rounded;
  if (!double_filter::StoreReal6(v, error, rounded)) [[unlikely]]
    return false;
  stored = Real6(Extended::FromDouble(rounded));
  return true;
}

// Trunc(195 x / divisor), the coordinate's whole pixels, for a divisor > 0 given as its
// nearest double. 195 x has at most 48 significant bits: exact in double and in 80 bits. The
// 80-bit quotient lies within 2^-64 |Q| of the exact quotient Q, v = 195 x / divisor_d within
// ((1 + w) / (1 - w) - 1) |Q| < 2.01 w |Q|: |q - v| < 2.03 w |v| < 2^-51 |v|.
inline bool TruncScaledInDouble(Real6 x, double divisor_d, std::int32_t& pixels) {
  const double v = (195.0 * x.AsDouble()) / divisor_d;
  return double_filter::TruncToInt32(v, double_filter::Magnitude(v) * 0x1p-51, pixels);
}

// A roulette's 80-bit invariants, computed once as RoulettePoint computes them for every point,
// with their nearest doubles, and the pen's points from them.
class FilteredRoulette {
 public:
  explicit FilteredRoulette(const RouletteCircles& circles);

  // The area point of RoulettePoint(circles, t) as DrawExactRoulette hands it to the target;
  // its unrounded coordinates only when `unrounded`.
  AreaPoint PointAt(Real6 t, bool unrounded) const;

 private:
  // Real6(sum * p - pen * q), a coordinate before scaling.
  Real6 Stored(Extended p, Extended q) const;
  // The area coordinate of a stored coordinate.
  void Scaled(Real6 x, bool unrounded, std::int64_t& pixel, Extended& exact) const;

  Extended sum_;      // a + b
  Extended pen_;      // c * b
  Extended ratio_;    // (a + b) / b, the rolling circle's turns per turn of t
  Extended divisor_;  // the scale's divisor, > 0 for positive a, b and c
  double sum_d_;
  double pen_d_;
  double divisor_d_;
};

// The roulette drawn with FilteredRoulette's points, the colour of each step and the steps of
// the angle as DrawExactRoulette draws them.
void DrawFilteredRoulette(ProgramState& state, RollingSide side);

}  // namespace curvarium
