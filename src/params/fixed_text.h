// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>

namespace curvarium {

// value in fixed-point notation with `decimals` decimals, right-aligned in `width` characters
// (a longer text widens the field, nothing is cut; a minus sign counts towards the width). The
// 80-bit value is converted exactly and rounded to the last decimal.
inline std::string FixedText(long double value, int width, int decimals) {
  // A stored real has no negative zero; adding +0 turns -0 into 0.
  value += 0.0L;
  const int length = std::snprintf(nullptr, 0, "%*.*Lf", width, decimals, value);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%*.*Lf", width, decimals, value);
  return text;
}

}  // namespace curvarium
