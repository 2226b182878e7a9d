// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>

#include "core/real6.h"
#include "core/rounding.h"

namespace curvarium {

// The two maps of the dragon curve. Both shrink by 1/sqrt(2); A turns by 135 degrees, B by 45.
// The factors and offsets are exact single-precision values, so they are exact in 80 bits too.
namespace dragon_maps {

inline constexpr Extended kHalf = 0.5_x;
inline constexpr Extended kOffsetAX = 416.5_x;
inline constexpr Extended kOffsetAY = 102;
inline constexpr Extended kOffsetBX = 289;
inline constexpr Extended kOffsetBY = 93.5_x;

// The new point as the 80-bit expressions compute it, each part stored as Real6.
inline void MapExactly(bool map_a, Real6 x, Real6 y, Real6& x_next, Real6& y_next) {
  if (map_a) {
    x_next = Real6((x * -kHalf - y * kHalf) + kOffsetAX);
    y_next = Real6((x * kHalf - y * kHalf) + kOffsetAY);
  } else {
    x_next = Real6((x * kHalf - y * kHalf) + kOffsetBX);
    y_next = Real6((y * kHalf + x * kHalf) - kOffsetBY);
  }
}

}  // namespace dragon_maps

// The dragon curve's maps in fixed point, for the software arithmetic: in the range below the
// 80-bit expressions of MapExactly are exact, so integers give their values and the Real6 store
// of those values; a point outside the range is mapped by the 80-bit expressions.
//
// - Units u = 2^-51. A Real6 value v with 2^-12 <= |v| < 2^10 is a whole number V of units (its
//   40-bit significand ends at 2^(e - 39) >= 2^-51 for |v| in [2^e, 2^(e+1))) with |V| < 2^61;
//   0 is 0 units. The point is held in units while both parts are in that range.
// - v * (+-1/2) is exact in 80 bits (every Real6 is far above the 80-bit underflow), and is V
//   half units. The first sum is +-X +-Y half units, below 2^62 in magnitude: at most 62
//   significant bits, exact in 80 bits. The offsets are whole half units below 2^61 (833 * 2^51
//   for 416.5), so the second sum S is below 2^62 + 2^61 < 2^63 half units: exact in 80 bits,
//   and in a signed 64-bit integer.
// - The Real6 store of the exact value S half units keeps 40 significant bits and rounds by the
//   first dropped bit, half up on the magnitude. The stored value is a whole number of units in
//   range when |S| has at least 41 bits (the kept part then ends at 2 half units or above) and
//   the rounded magnitude is below 2^62 half units; or when S is 0. Otherwise the 80-bit
//   expressions map the point, and it is held in units again once both parts are in range.
namespace dragon_units {

inline constexpr int kFractionBits = 51;
// The magnitudes in units that stay in range: below 2^10.
inline constexpr std::uint64_t kUnitsLimit = std::uint64_t{1} << 61;

// The offsets in half units.
inline constexpr std::int64_t kOffsetAX = std::int64_t{833} << kFractionBits;  // 416.5
inline constexpr std::int64_t kOffsetAY = std::int64_t{102} << (kFractionBits + 1);
inline constexpr std::int64_t kOffsetBX = std::int64_t{289} << (kFractionBits + 1);
inline constexpr std::int64_t kOffsetBY = std::int64_t{187} << kFractionBits;  // 93.5

// v in units when it is in range.
inline bool ToUnits(Real6 v, std::int64_t& units) {
  const Extended wide = v;
  const std::uint64_t significand = wide.significand();
  if (significand == 0) {
    units = 0;
    return true;
  }
  const int exponent = (wide.sign_exponent() & 0x7FFF) - 16383;
  if (exponent < -12 || exponent > 9) return false;
  // v = significand * 2^(exponent - 63) = significand * 2^(exponent - 12) units; the shift of
  // 3 to 24 places drops only the zero bits below a Real6 significand.
  const std::int64_t magnitude = static_cast<std::int64_t>(significand >> (12 - exponent));
  units = (wide.sign_exponent() & 0x8000) != 0 ? -magnitude : magnitude;
  return true;
}

// The Real6 value of a number of units in range.
inline Real6 FromUnits(std::int64_t units) {
  if (units == 0) return Real6();
  const std::uint64_t magnitude =
      units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  const int zeros = std::countl_zero(magnitude);
  const int biased = 16383 + 63 - zeros - kFractionBits;
  return Real6(Extended::FromBits(static_cast<std::uint16_t>((units < 0 ? 0x8000 : 0) | biased),
                                  magnitude << zeros));
}

// The Real6 store of S half units, in units; false when it leaves the range.
inline bool StoreHalfUnits(std::int64_t s, std::int64_t& stored) {
  const std::uint64_t magnitude =
      s < 0 ? 0 - static_cast<std::uint64_t>(s) : static_cast<std::uint64_t>(s);
  const int length = std::bit_width(magnitude);
  if (length < 41) {
    stored = 0;
    return magnitude == 0;
  }
  const int dropped = length - 40;
  const std::uint64_t rounded = (magnitude + (std::uint64_t{1} << (dropped - 1))) >> dropped
                                                                                         << dropped;
  if (rounded >= 2 * kUnitsLimit) return false;
  const std::int64_t units = static_cast<std::int64_t>(rounded >> 1);
  stored = s < 0 ? -units : units;
  return true;
}

// The new point from one in units; false when a part leaves the range.
inline bool MapInUnits(bool map_a, std::int64_t x, std::int64_t y, std::int64_t& x_next,
                       std::int64_t& y_next) {
  const std::int64_t x_sum = map_a ? kOffsetAX - x - y : kOffsetBX + x - y;
  const std::int64_t y_sum = map_a ? kOffsetAY + x - y : x + y - kOffsetBY;
  // Both parts are stored before either is judged.
  const bool x_stored = StoreHalfUnits(x_sum, x_next);
  const bool y_stored = StoreHalfUnits(y_sum, y_next);
  return x_stored && y_stored;
}

// Round(v) of a value in units: the nearest integer, halves to the even one. Adding a half
// less one and the parity of the integer part before flooring takes a half up only from an odd
// integer part.
inline std::int32_t RoundUnits(std::int64_t units) {
  constexpr std::int64_t kHalfLess = (std::int64_t{1} << (kFractionBits - 1)) - 1;
  const std::int64_t odd = (units >> kFractionBits) & 1;
  return static_cast<std::int32_t>((units + kHalfLess + odd) >> kFractionBits);
}

}  // namespace dragon_units

// A point of the dragon curve's orbit as the 80-bit maps give it: the hardware build maps
// Real6 values with the 80-bit expressions, the software build in units wherever the range
// allows it. Both give the same bits.
class DragonCurveOrbit {
 public:
  // From the origin, as the picture starts.
  DragonCurveOrbit() = default;
  DragonCurveOrbit(Real6 x, Real6 y) : x_(x), y_(y) {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
    in_units_ = BothInUnits();
#endif
  }

  void Step(bool map_a) {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
    if (in_units_) [[likely]] {
      std::int64_t x_next;
      std::int64_t y_next;
      if (dragon_units::MapInUnits(map_a, x_units_, y_units_, x_next, y_next)) [[likely]] {
        x_units_ = x_next;
        y_units_ = y_next;
        return;
      }
      x_ = dragon_units::FromUnits(x_units_);
      y_ = dragon_units::FromUnits(y_units_);
    }
    dragon_maps::MapExactly(map_a, x_, y_, x_, y_);
    in_units_ = BothInUnits();
#else
    dragon_maps::MapExactly(map_a, x_, y_, x_, y_);
#endif
  }

  std::int32_t RoundedX() const {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
    if (in_units_) [[likely]]
      return dragon_units::RoundUnits(x_units_);
#endif
    return Round(x_);
  }
  std::int32_t RoundedY() const {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
    if (in_units_) [[likely]]
      return dragon_units::RoundUnits(y_units_);
#endif
    return Round(y_);
  }
  Real6 x() const {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
    if (in_units_) return dragon_units::FromUnits(x_units_);
#endif
    return x_;
  }
  Real6 y() const {
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
    if (in_units_) return dragon_units::FromUnits(y_units_);
#endif
    return y_;
  }

 private:
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
  // Both coordinates are taken into units before either is judged.
  bool BothInUnits() {
    const bool x_in = dragon_units::ToUnits(x_, x_units_);
    const bool y_in = dragon_units::ToUnits(y_, y_units_);
    return x_in && y_in;
  }
#endif

  Real6 x_;
  Real6 y_;
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
  bool in_units_ = true;
  std::int64_t x_units_ = 0;
  std::int64_t y_units_ = 0;
#endif
};

}  // namespace curvarium
