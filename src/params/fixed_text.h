// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/extended.h"
#include "core/extended_decimal.h"

namespace curvarium {

// value in fixed-point notation with `decimals` decimals, right-aligned in `width` characters
// (a longer text widens the field, nothing is cut; a minus sign counts towards the width). The
// 80-bit value is converted exactly and rounded to the last decimal.
inline std::string FixedText(Extended value, int width, int decimals) {
  // A stored real has no negative zero; adding +0 turns -0 into 0.
  value += 0;
  const ExtendedBits bits{(value.sign_exponent() & 0x8000) != 0,
                          static_cast<std::uint16_t>(value.sign_exponent() & 0x7FFF),
                          value.significand()};
  std::string text = FixedDecimal(bits, decimals);
  if (text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

}  // namespace curvarium
