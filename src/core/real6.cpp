// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/real6.h"

#include <cmath>

namespace curvarium {

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kSmallestExponent = -128;
constexpr int kLargestExponent = 126;
constexpr int kReal6Bias = 129;

}  // namespace

double Real6::RoundExact(long double value) {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&value) + 8, sizeof sign_exponent);
  const bool negative = (sign_exponent & 0x8000) != 0;
  const int biased = sign_exponent & 0x7FFF;
  if (biased == 0x7FFF) {
    if ((significand << 1) != 0) ThrowInvalidOperation();  // NaN
    ThrowOverflow();                                       // infinity
  }
  // Zero and 80-bit denormals lie far below 2^-128.
  if (biased == 0 || significand == 0) return 0.0;

  std::uint64_t kept = significand >> 24;  // 40 bits, leading 1 at bit 39
  int exponent = biased - kExtendedBias;
  if ((significand >> 23) & 1) {
    ++kept;
    if (kept == (std::uint64_t{1} << 40)) {
      kept >>= 1;
      ++exponent;
    }
  }
  if (exponent < kSmallestExponent) return 0.0;
  if (exponent > kLargestExponent) ThrowOverflow();
  const double magnitude = std::ldexp(static_cast<double>(kept), exponent - 39);
  return negative ? -magnitude : magnitude;
}

long double Real6::Largest() {
  return std::ldexp(static_cast<long double>((std::uint64_t{1} << 40) - 1), kLargestExponent - 39);
}

long double Real6::Smallest() { return std::ldexp(1.0L, kSmallestExponent); }

std::array<std::uint8_t, 6> Real6::Bytes() const {
  std::array<std::uint8_t, 6> bytes{};
  if (held_ == 0.0) return bytes;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(held_);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  const std::uint64_t fraction = (bits & ((std::uint64_t{1} << 52) - 1)) >> 13;  // 39 bits
  bytes[0] = static_cast<std::uint8_t>(exponent + kReal6Bias);
  for (int i = 0; i < 5; ++i) bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  if (bits >> 63) bytes[5] |= 0x80;
  return bytes;
}

Real6 Real6::FromBytes(const std::array<std::uint8_t, 6>& bytes) {
  if (bytes[0] == 0) return Real6();
  std::uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= std::uint64_t{bytes[1 + i]} << (8 * i);
  const bool negative = (fraction >> 39) & 1;
  fraction &= (std::uint64_t{1} << 39) - 1;
  const long double magnitude = std::ldexp(
      static_cast<long double>((std::uint64_t{1} << 39) | fraction), bytes[0] - kReal6Bias - 39);
  return Real6(negative ? -magnitude : magnitude);
}

}  // namespace curvarium
