// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/real6.h"
#include "core/rounding.h"
#include "generators/double_filter.h"

namespace curvarium {

// Round(m * value) for two Real6 values, as Hopalong plots each point. The software arithmetic
// decides it from a double product where a proven bound allows it and rounds the 80-bit
// product where it does not; the hardware build rounds the 80-bit product.
//
// Every Real6 value is a double. s = m value rounded to 80 bits lies within 2^-64 |m value| of
// the product, and v, the product in double, within 2^-53 |m value|: |s - v| < 2^-52 (1 +
// 2^-11) |m value| < 2^-51 |v|.
inline bool RoundProductInDouble(Real6 m, Real6 value, std::int32_t& rounded) {
  const double v = m.AsDouble() * value.AsDouble();
  return double_filter::RoundToInt32(v, double_filter::Magnitude(v) * 0x1p-51, rounded);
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
