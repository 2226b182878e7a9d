// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <limits>

// Every real computation runs in the x87 80-bit format: pictures are defined to the bit by it.
static_assert(std::numeric_limits<long double>::digits == 64,
              "exact pictures need long double with a 64-bit significand (x86-64)");
static_assert(std::numeric_limits<long double>::round_style == std::round_to_nearest);

#if defined(__FAST_MATH__)
#error "fast-math changes the order and precision of operations; build without it"
#endif
