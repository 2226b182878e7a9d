// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/extended.h"

namespace curvarium {

// The result of converting one edit-box text. error_position is 0 when the whole text is a
// number; otherwise the 1-based index of the first character that does not fit, or one past the
// last character when the text ends too early (an empty text gives 1). value is what the
// conversion leaves in either case: the caller stores it even when the text is refused.
struct RealConversion {
  Extended value;
  std::size_t error_position = 0;
};

struct IntegerConversion {
  std::int32_t value = 0;
  std::size_t error_position = 0;
};

// Real text: leading spaces, an optional "+" or "-", decimal digits with at most one "." among
// them, then optionally "E" or "e", an optional sign and at least one digit; nothing after it,
// not even a space. The mantissa may be empty ("." and "E5" are 0), but a text that ends before
// anything follows the blanks and the sign is refused.
//
// The value is the 80-bit value nearest to the decimal, computed exactly whatever the number of
// digits and however large or small the exponent: infinity above the 80-bit range (so that
// storing it as Real6 overflows) and 0 far below it. On an error the value is the mantissa
// digits met before the error taken as one whole number, without sign, point or exponent:
// "-1.5x" leaves 15, "1e5x" leaves 1, "abc" leaves 0.
//
// Never throws and does not depend on the C locale.
RealConversion ConvertReal(std::string_view text);

// Integer text: leading spaces, then an optional "+" or "-" followed by decimal digits, or "$"
// followed by hexadecimal digits (no sign before "$"); nothing after it. The value must fit a
// 32-bit signed integer: a magnitude above 2^31 fails at the digit that takes it there, and a
// positive 2^31 fails one past the end. On an error the value is that of the digits met before
// the error, without the sign, as a 32-bit pattern (only 2^31 itself shows as negative).
IntegerConversion ConvertInteger(std::string_view text);

}  // namespace curvarium
