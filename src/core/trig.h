// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/extended.h"
#include "core/extended_bits.h"
#include "core/sine_cosine.h"

namespace curvarium {

// The fields of an Extended value, and the value of given fields.
inline ExtendedBits BitsOf(Extended value) {
  return {(value.sign_exponent() & 0x8000) != 0,
          static_cast<std::uint16_t>(value.sign_exponent() & 0x7FFF), value.significand()};
}

inline Extended ValueOf(ExtendedBits bits) {
  return Extended::FromBits(
      static_cast<std::uint16_t>((bits.negative ? 0x8000 : 0) | bits.exponent), bits.significand);
}

// Sine and cosine correctly rounded to 64 bits, the argument reduced by a 66-bit pi as the
// x87 instructions reduce it (see SineBits); magnitudes of 2^63 and more give 0.
inline Extended Sine(Extended x) {
  return ValueOf(SineBits(BitsOf(x)));
}

inline Extended Cosine(Extended x) {
  return ValueOf(CosineBits(BitsOf(x)));
}

struct SineAndCosineValues {
  Extended sine;
  Extended cosine;
};

// Sine(x) and Cosine(x) together, for about the cost of one.
inline SineAndCosineValues SineAndCosine(Extended x) {
  const SineAndCosineBits both = SineAndCosineOfBits(BitsOf(x));
  return {ValueOf(both.sine), ValueOf(both.cosine)};
}

}  // namespace curvarium
