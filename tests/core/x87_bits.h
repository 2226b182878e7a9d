// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#if defined(__x86_64__)

#include "core/extended.h"
#include "core/hard_extended.h"
#include "core/real6.h"

// The same 80-bit value moved between the build's Extended and the x87 unit, for the
// differential tests of the fast paths.
namespace curvarium {

inline HardExtended Hard(Extended x) {
  return HardExtended::FromBits(x.sign_exponent(), x.significand());
}
inline HardExtended Hard(Real6 x) {
  return Hard(Extended(x));
}
inline Extended Soft(HardExtended x) {
  return Extended::FromBits(x.sign_exponent(), x.significand());
}
// An x87 result stored as the program stores it.
inline Real6 Stored(HardExtended x) {
  return Real6(Soft(x));
}

}  // namespace curvarium

#endif
