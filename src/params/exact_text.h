// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/extended.h"

namespace curvarium {

// The shortest text that reads back as exactly `value`: fixed point ("149.875", "-0.375") while
// that takes at most kLongestFixedText characters, otherwise a decimal exponent ("2.005e-198",
// "4.01e200"), so that a value of any size keeps every bit in a short text. An infinity is
// written as a number beyond the 80-bit range ("1e99999"), which reads back as that infinity.
std::string ExactText(Extended value);

inline constexpr std::size_t kLongestFixedText = 40;

}  // namespace curvarium
