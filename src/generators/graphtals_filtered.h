// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/extended.h"
#include "core/rounding.h"
#include "core/single.h"
#include "generators/double_filter.h"
#include "generators/graphtals.h"

namespace curvarium {

// The affine maps and the plotting of Graphtals. The software arithmetic decides each Single
// store and each rounding to a pixel from double operations where a proven bound allows it,
// and computes the 80-bit expression where it does not; the hardware build computes the 80-bit
// expressions. The results are the same bits.

// One part of a map, Single((a m_a + b m_b) + m_c), all five values Singles.
//
// The products of two floats have at most 48 significant bits: exact in double and in 80 bits.
// Their sum and then the sum with m_c are rounded once each, at most 2^-64 of the result away
// in 80 bits (s1, s2) and 2^-53 in double (d1, d2), none of them beyond the double range or
// below its normal numbers (every value is a multiple of 2^-298). So
// |s2 - d2| <= 2^-64 |s1 + m_c| + |s1 - d1| + 2^-53 |d1 + m_c|, which is below
// (2^-53 + 2^-63)(1 + 2^-50)(|d1| + |d2|) < 2^-52 (|d1| + |d2|): StoreFloat decides with that.
// MapPartInDouble is that decision, false where the bound does not allow one.
inline bool MapPartInDouble(Single a, Single m_a, Single b, Single m_b, Single m_c, Single& part) {
  const double d1 = static_cast<double>(a.AsFloat()) * m_a.AsFloat() +
                    static_cast<double>(b.AsFloat()) * m_b.AsFloat();
  const double d2 = d1 + m_c.AsFloat();
  const double error = (double_filter::Magnitude(d1) + double_filter::Magnitude(d2)) * 0x1p-52;
  float stored;
  const bool decided = double_filter::StoreFloat(d2, error, stored);
  part = Single::Nearest(stored);
  return decided;
}

[[gnu::always_inline]] inline Single MapPart(Single a, Single m_a, Single b, Single m_b,
                                             Single m_c) {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
  Single part;
  if (MapPartInDouble(a, m_a, b, m_b, m_c, part)) [[likely]]
    return part;
#endif
  return Single((a * m_a + b * m_b) + m_c);
}

// ApplyAffineMap, part by part.
[[gnu::always_inline]] inline SinglePoint MapPoint(const AffineMap& map, SinglePoint point) {
  return {MapPart(point.x, map[0], point.y, map[1], map[2]),
          MapPart(point.x, map[3], point.y, map[4], map[5])};
}

// Round(value * scale) for a Single value and an 80-bit scale in [1/2, 1).
//
// s = value * scale rounded to 80 bits lies within 2^-64 |value scale| of the product; the
// scale's nearest double within 2^-53 scale of it, and v, their product in double, within
// 2^-53 |value scale_d| of theirs. So |s - v| < 2^-52 (1 + 2^-10) |value scale| < 2^-51 |v|.
class PlotScale {
 public:
  explicit PlotScale(Extended scale) : scale_(scale), approx_(scale.ToDouble()) {}

  std::int32_t RoundTimes(Single value) const {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
    std::int32_t rounded;
    if (RoundTimesInDouble(value, rounded)) [[likely]]
      return rounded;
#endif
    return Round(value * scale_);
  }

  // The decision in double; false where the bound does not allow one.
  bool RoundTimesInDouble(Single value, std::int32_t& rounded) const {
    const double v = static_cast<double>(value.AsFloat()) * approx_;
    return double_filter::RoundToInt32(v, double_filter::Magnitude(v) * 0x1p-51, rounded);
  }

 private:
  Extended scale_;
  double approx_;
};

}  // namespace curvarium
