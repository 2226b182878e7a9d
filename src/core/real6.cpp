// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/real6.h"

namespace curvarium {

namespace {

// Converts numbers to and from six bytes: an exponent biased by 129, then a 39-bit fraction,
// lowest byte first, with the sign in the top bit.
constexpr int kReal6Bias = 129;

}  // namespace

double Real6::RoundExact(Extended value) {
  return RoundFields(value.sign_exponent(), value.significand());
}

Extended Real6::Largest() {
  // The 40 set bits are the integer bit and the 39 fraction bits.
  return Extended::FromBits(kExtendedBias + kLargestExponent, 0xFFFFFFFFFF000000);
}

Extended Real6::Smallest() {
  return Extended::FromBits(kExtendedBias + kSmallestExponent, std::uint64_t{1} << 63);
}

std::array<std::uint8_t, 6> Real6::Bytes() const {
  std::array<std::uint8_t, 6> bytes{};
  const double value = AsDouble();
  // Also catches -0.0, whose sign is dropped.
  if (value == 0.0) return bytes;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  const std::uint64_t fraction = (bits & ((std::uint64_t{1} << 52) - 1)) >> 13;  // 39 bits
  // 1.0 has exponent 0 and is stored as 129.
  bytes[0] = static_cast<std::uint8_t>(exponent + kReal6Bias);
  for (int i = 0; i < 5; ++i) bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  if (bits >> 63) bytes[5] |= 0x80;
  return bytes;
}

Real6 Real6::FromBytes(const std::array<std::uint8_t, 6>& bytes) {
  Real6 value;
  // A zero exponent byte decides alone; the other five are ignored.
  if (bytes[0] == 0) return value;
  std::uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= std::uint64_t{bytes[1 + i]} << (8 * i);
  const bool negative = (fraction >> 39) & 1;
  value.held_ = Hold(DoubleOf(negative, bytes[0] - kReal6Bias, fraction & kFractionMask));
  return value;
}

}  // namespace curvarium
