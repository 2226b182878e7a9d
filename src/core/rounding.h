// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>

#include "core/errors.h"
#include "core/extended.h"

namespace curvarium {

// Nearest 32-bit integer, halves to the even neighbour (the x87 default rounding mode).
// Out of range, infinity or NaN raise "Invalid floating point operation".
inline std::int32_t Round(long double value) {
  const long long rounded = __builtin_llrintl(value);  // 0x8000... for NaN and |x| >= 2^63
  if (rounded < INT32_MIN || rounded > INT32_MAX) ThrowInvalidOperation();
  return static_cast<std::int32_t>(rounded);
}

// Toward zero into a 32-bit integer; out of range raises "Invalid floating point operation".
inline std::int32_t Trunc(long double value) {
  // fisttp truncates whatever the rounding mode, without switching the x87 control word;
  // it stores 0x8000... for NaN and |x| >= 2^63.
  long long cut;
  asm("fisttpll %0" : "=m"(cut) : "t"(value) : "st");
  if (cut < INT32_MIN || cut > INT32_MAX) ThrowInvalidOperation();
  return static_cast<std::int32_t>(cut);
}

}  // namespace curvarium
