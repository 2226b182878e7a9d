// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "core/extended_bits.h"

namespace curvarium {

// Sine and cosine of an 80-bit argument, correctly rounded to 64 bits (nearest, ties to even),
// from the argument's bits alone and with integer code only, so every processor gives the same
// bits. The argument is first reduced by multiples of a 66-bit pi / 2,
// 0x3.243F6A8885A308D3 / 2, exactly: large arguments keep the phase that reduction gives them.
// Magnitudes of 2^63 and more, infinities and NaNs give +0.
ExtendedBits SineBits(ExtendedBits x);
ExtendedBits CosineBits(ExtendedBits x);

// Both at once, the same bits as SineBits and CosineBits for about the cost of one of them.
struct SineAndCosineBits {
  ExtendedBits sine;
  ExtendedBits cosine;
};
SineAndCosineBits SineAndCosineOfBits(ExtendedBits x);

// The evaluation at one working precision: empty where that precision cannot decide the
// rounding. kFirst is a cheaper first evaluation to about 81 bits for |x| in [2^-10, 2^63) and
// remainders from 2^-10 to pi / 4, and is empty outside them too. SineBits and CosineBits try
// kFirst, then 128 bits, then 256; the tests check each against a reference.
enum class TrigFunction { kSine, kCosine };
enum class TrigPrecision { kFirst, k128, k256 };
std::optional<ExtendedBits> SineCosineAt(TrigFunction function, ExtendedBits x,
                                         TrigPrecision precision);

}  // namespace curvarium
