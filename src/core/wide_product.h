// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace curvarium {

// A 128-bit product of two 64-bit words, in two's complement for signed factors.
struct WideProduct {
  std::uint64_t high;
  std::uint64_t low;

  constexpr bool operator==(const WideProduct&) const = default;
};

// The products from the compiler's 128-bit integers: one instruction on 64-bit processors.
constexpr WideProduct WideProductByInt128(std::uint64_t a, std::uint64_t b) {
  __extension__ using UInt128 = unsigned __int128;
  const UInt128 product = UInt128{a} * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}
constexpr WideProduct SignedWideProductByInt128(std::int64_t a, std::int64_t b) {
  __extension__ using Int128 = __int128;
  const Int128 product = Int128{a} * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

// The products from four 32 x 32-bit products: WebAssembly has no 64 x 64 -> 128-bit multiply,
// and its 128-bit integers call a library routine for every product.
constexpr WideProduct WideProductByHalves(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow32 = 0xFFFF'FFFFu;
  const std::uint64_t a_low = a & kLow32;
  const std::uint64_t a_high = a >> 32;
  const std::uint64_t b_low = b & kLow32;
  const std::uint64_t b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t high_high = a_high * b_high;
  // The middle column: at most 3 (2^32 - 1), no overflow.
  const std::uint64_t middle = (low_low >> 32) + (low_high & kLow32) + (high_low & kLow32);
  return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
          (middle << 32) | (low_low & kLow32)};
}
// As unsigned words, a negative factor stands for itself plus 2^64: its partner times 2^64 too
// many comes off the high word.
constexpr WideProduct SignedWideProductByHalves(std::int64_t a, std::int64_t b) {
  const std::uint64_t a_bits = static_cast<std::uint64_t>(a);
  const std::uint64_t b_bits = static_cast<std::uint64_t>(b);
  WideProduct product = WideProductByHalves(a_bits, b_bits);
  product.high -= (a < 0 ? b_bits : 0) + (b < 0 ? a_bits : 0);
  return product;
}

// a * b in 128 bits by whichever way is faster on the target; both give the same bits.
constexpr WideProduct MultiplyWide(std::uint64_t a, std::uint64_t b) {
#if defined(__wasm32__)
  return WideProductByHalves(a, b);
#else
  return WideProductByInt128(a, b);
#endif
}
constexpr WideProduct MultiplyWide(std::int64_t a, std::int64_t b) {
#if defined(__wasm32__)
  return SignedWideProductByHalves(a, b);
#else
  return SignedWideProductByInt128(a, b);
#endif
}

// floor(a * b / 2^shift) for 0 < shift < 64, where the caller knows it fits the result type.
constexpr std::uint64_t ShiftedProduct(std::uint64_t a, std::uint64_t b, int shift) {
  const WideProduct product = MultiplyWide(a, b);
  return product.high << (64 - shift) | product.low >> shift;
}
constexpr std::int64_t ShiftedProduct(std::int64_t a, std::int64_t b, int shift) {
  const WideProduct product = MultiplyWide(a, b);
  return static_cast<std::int64_t>(product.high << (64 - shift) | product.low >> shift);
}

}  // namespace curvarium
