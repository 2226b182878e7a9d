// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace curvarium {

// The fields of an 80-bit extended value: sign, biased exponent (15 bits, bias 16383) and the
// 64-bit significand with its explicit integer bit. The value of a normal number is
// significand * 2^(exponent - 16383 - 63).
struct ExtendedBits {
  bool negative = false;
  std::uint16_t exponent = 0;
  std::uint64_t significand = 0;

  constexpr bool operator==(const ExtendedBits&) const = default;
};

}  // namespace curvarium
