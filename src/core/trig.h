// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>

#include "core/extended.h"
#include "core/extended_bits.h"
#include "core/sine_cosine.h"

namespace curvarium {

inline ExtendedBits BitsOf(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof value);
  ExtendedBits bits;
  std::memcpy(&bits.significand, bytes, 8);
  std::uint16_t sign_and_exponent;
  std::memcpy(&sign_and_exponent, bytes + 8, 2);
  bits.negative = (sign_and_exponent & 0x8000) != 0;
  bits.exponent = sign_and_exponent & 0x7FFF;
  return bits;
}

inline long double ValueOf(ExtendedBits bits) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &bits.significand, 8);
  const std::uint16_t sign_and_exponent =
      static_cast<std::uint16_t>((bits.negative ? 0x8000 : 0) | bits.exponent);
  std::memcpy(bytes + 8, &sign_and_exponent, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Sine and cosine correctly rounded to 64 bits, the argument reduced by a 66-bit pi as the
// x87 instructions reduce it (see SineBits); magnitudes of 2^63 and more give 0.
inline long double Sine(long double x) {
  return ValueOf(SineBits(BitsOf(x)));
}

inline long double Cosine(long double x) {
  return ValueOf(CosineBits(BitsOf(x)));
}

struct SineAndCosineValues {
  long double sine;
  long double cosine;
};

// Sine(x) and Cosine(x) together, for about the cost of one.
inline SineAndCosineValues SineAndCosine(long double x) {
  const SineAndCosineBits both = SineAndCosineOfBits(BitsOf(x));
  return {ValueOf(both.sine), ValueOf(both.cosine)};
}

}  // namespace curvarium
