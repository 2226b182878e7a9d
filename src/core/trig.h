// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/extended.h"

namespace curvarium {

// The processor's own sine and cosine of the 80-bit argument. Their argument reduction uses a
// 66-bit pi, so very large arguments differ from a mathematically exact sine; pictures are
// defined by these instructions. Magnitudes of 2^63 and more give 0.
inline long double Sine(long double x) {
  if (!(x < 0x1p63L && x > -0x1p63L)) return 0.0L;
  asm("fsin" : "+t"(x));
  return x;
}

inline long double Cosine(long double x) {
  if (!(x < 0x1p63L && x > -0x1p63L)) return 0.0L;
  asm("fcos" : "+t"(x));
  return x;
}

}  // namespace curvarium
