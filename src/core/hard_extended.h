// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#if !defined(__x86_64__)
#error "the hardware arithmetic is the x87 unit of x86-64; configure CURVARIUM_ARITHMETIC=software"
#endif

// Wraps the host's long double as a value type with arithmetic, comparisons, and access to its raw
// bits. The operators take the host value out, compute on it and wrap the result through FromHost,
// so no state exists beyond the one held number. Conversions to 32-bit integers report a result
// out of range as an empty optional. This assertion rejects a long double whose significand is not
// 64 bits wide, on which the bit layout depends.
static_assert(std::numeric_limits<long double>::digits == 64);

namespace curvarium {

// The 80-bit extended format as the x87 unit computes it: a host long double, every operation
// one instruction. The unit runs with 64-bit precision and rounding to nearest (the start-up
// control word of x86-64 programs).
class HardExtended {
 public:
  constexpr HardExtended() = default;

  // Implicit, so integers can be mixed into expressions; integers of up to 64 bits convert exactly
  // because the significand has 64 bits. bool is kept out.
  template <std::integral Integer>
  requires(!std::same_as<Integer, bool>) constexpr HardExtended(
      Integer value)  // NOLINT(google-explicit-constructor)
      : value_(static_cast<long double>(value)) {}

  static constexpr HardExtended FromBits(std::uint16_t sign_exponent, std::uint64_t significand) {
    return FromHost(std::bit_cast<long double>(Layout{significand, sign_exponent, {}}));
  }
  static constexpr HardExtended FromHost(long double value) {
    HardExtended x;
    x.value_ = value;
    return x;
  }
  static HardExtended FromDouble(double value) { return FromHost(value); }
  static HardExtended FromFloat(float value) { return FromHost(value); }
  double ToDouble() const { return static_cast<double>(value_); }
  explicit operator double() const { return ToDouble(); }
  float ToFloat() const { return static_cast<float>(value_); }

  std::uint16_t sign_exponent() const {
    std::uint16_t bits;
    // In little-endian memory the significand fills bytes 0 to 7, and the sign and exponent follow
    // in bytes 8 and 9.
    std::memcpy(&bits, reinterpret_cast<const char*>(&value_) + 8, sizeof bits);
    return bits;
  }
  std::uint64_t significand() const {
    std::uint64_t bits;
    std::memcpy(&bits, &value_, sizeof bits);
    return bits;
  }

  // The host value, for the few routines that use x87 instructions directly.
  constexpr long double host() const { return value_; }

 private:
  // The explicit padding brings the size to 16 bytes, that of long double here, as std::bit_cast
  // requires equal sizes.
  struct Layout {
    std::uint64_t significand;
    std::uint16_t sign_exponent;
    std::uint16_t padding[3];
  };

  long double value_ = 0.0L;
};

inline HardExtended operator+(HardExtended a, HardExtended b) {
  return HardExtended::FromHost(a.host() + b.host());
}
inline HardExtended operator-(HardExtended a, HardExtended b) {
  return HardExtended::FromHost(a.host() - b.host());
}
inline HardExtended operator*(HardExtended a, HardExtended b) {
  return HardExtended::FromHost(a.host() * b.host());
}
inline HardExtended operator/(HardExtended a, HardExtended b) {
  return HardExtended::FromHost(a.host() / b.host());
}
inline HardExtended operator-(HardExtended x) {
  return HardExtended::FromHost(-x.host());
}
inline HardExtended& operator+=(HardExtended& a, HardExtended b) {
  return a = a + b;
}
inline HardExtended& operator-=(HardExtended& a, HardExtended b) {
  return a = a - b;
}
inline HardExtended& operator*=(HardExtended& a, HardExtended b) {
  return a = a * b;
}
inline HardExtended& operator/=(HardExtended& a, HardExtended b) {
  return a = a / b;
}

// Compares values, not bits: +0 equals -0, and NaN is unequal even to itself, which IsNaN uses.
inline bool operator==(HardExtended a, HardExtended b) {
  return a.host() == b.host();
}
inline bool operator<(HardExtended a, HardExtended b) {
  return a.host() < b.host();
}
inline bool operator>(HardExtended a, HardExtended b) {
  return a.host() > b.host();
}
inline bool operator<=(HardExtended a, HardExtended b) {
  return a.host() <= b.host();
}
inline bool operator>=(HardExtended a, HardExtended b) {
  return a.host() >= b.host();
}

inline HardExtended Abs(HardExtended x) {
  return HardExtended::FromHost(__builtin_fabsl(x.host()));
}
inline HardExtended Sqrt(HardExtended x) {
  return HardExtended::FromHost(__builtin_sqrtl(x.host()));
}
inline bool IsNaN(HardExtended x) {
  return x.host() != x.host();
}

// FISTP in the rounding mode (nearest, ties to even) and FISTTP, both into 64 bits: they store
// 0x8000000000000000 for NaN, infinity and magnitudes of 2^63 and more.
inline std::optional<std::int32_t> NearestInt32(HardExtended x) {
  const long long rounded = __builtin_llrintl(x.host());
  // The value stored for NaN and oversized input lies below INT32_MIN, so this range check covers
  // them too. Ties go to even: 2.5 gives 2 and 3.5 gives 4.
  if (rounded < INT32_MIN || rounded > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}
inline std::optional<std::int32_t> TruncatedInt32(HardExtended x) {
  long long cut;
  // FISTTP cuts toward zero whatever the rounding mode, so -2.7 gives -2. It pops its operand,
  // which the "st" clobber tells the compiler.
  asm("fisttpll %0" : "=m"(cut) : "t"(x.host()) : "st");
  if (cut < INT32_MIN || cut > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(cut);
}

}  // namespace curvarium
