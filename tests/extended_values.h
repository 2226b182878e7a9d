// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/extended.h"

namespace curvarium {

// significand * 2^(exponent - 63): the value with that 64-bit significand (leading bit set) and
// that exponent, within the normal range.
inline Extended WithSignificand(std::uint64_t significand, int exponent) {
  return Extended::FromBits(static_cast<std::uint16_t>(16383 + exponent), significand);
}

// 2^power, within the normal range.
inline Extended PowerOfTwo(int power) {
  return WithSignificand(std::uint64_t{1} << 63, power);
}

// The neighbour toward zero of a positive normal value.
inline Extended NextTowardZero(Extended x) {
  const std::uint64_t significand = x.significand();
  if (significand == std::uint64_t{1} << 63) {
    return Extended::FromBits(static_cast<std::uint16_t>(x.sign_exponent() - 1), ~std::uint64_t{0});
  }
  return Extended::FromBits(x.sign_exponent(), significand - 1);
}

}  // namespace curvarium
