// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/extended_bits.h"

namespace curvarium {

// The 80-bit value nearest to digits * 10^exponent (ties to even), computed exactly for any
// number of decimal digits and any exponent: infinity above the range, denormals and 0 below
// it. digits holds only '0' .. '9' and may be empty (0).
ExtendedBits NearestExtended(std::string_view digits, std::int64_t exponent);

// value in fixed-point notation with `decimals` (>= 0) decimals, rounded to nearest with ties
// to the even last digit: "-12.50", "0.000", "inf", "-nan". A negative value keeps its "-" even
// when it rounds to zero.
std::string FixedDecimal(ExtendedBits value, int decimals);

}  // namespace curvarium
