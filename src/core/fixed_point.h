// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace curvarium {

__extension__ typedef unsigned __int128 UInt128;

// An unsigned fraction in [0, 1) held in W 64-bit words, the most significant word first:
// the value is the sum of words[j] * 2^(-64 (j + 1)). Integer code only, so it gives the same
// bits on every processor; the sine and cosine are evaluated in it.
template <std::size_t W>
struct Fixed {
  std::array<std::uint64_t, W> words{};

  constexpr bool operator==(const Fixed&) const = default;
};

// a + b; the caller knows the sum stays below 1 (or wants it modulo 1).
template <std::size_t W>
constexpr Fixed<W> Add(const Fixed<W>& a, const Fixed<W>& b) {
  Fixed<W> sum;
  std::uint64_t carry = 0;
  for (std::size_t j = W; j-- > 0;) {
    const UInt128 word = UInt128{a.words[j]} + b.words[j] + carry;
    sum.words[j] = static_cast<std::uint64_t>(word);
    carry = static_cast<std::uint64_t>(word >> 64);
  }
  return sum;
}

// a - b; the caller knows a >= b (or wants the difference modulo 1).
template <std::size_t W>
constexpr Fixed<W> Subtract(const Fixed<W>& a, const Fixed<W>& b) {
  Fixed<W> difference;
  std::uint64_t borrow = 0;
  for (std::size_t j = W; j-- > 0;) {
    const std::uint64_t word = a.words[j] - b.words[j] - borrow;
    borrow = (a.words[j] < b.words[j] || (a.words[j] == b.words[j] && borrow)) ? 1 : 0;
    difference.words[j] = word;
  }
  return difference;
}

// a * b cut to W words: the result lies below the exact product by less than one unit of
// the last word.
template <std::size_t W>
constexpr Fixed<W> Multiply(const Fixed<W>& a, const Fixed<W>& b) {
  // The full product in 2W words, least significant first.
  std::array<std::uint64_t, 2 * W> product{};
  for (std::size_t i = 0; i < W; ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < W; ++j) {
      const UInt128 word =
          UInt128{a.words[W - 1 - i]} * b.words[W - 1 - j] + product[i + j] + carry;
      product[i + j] = static_cast<std::uint64_t>(word);
      carry = static_cast<std::uint64_t>(word >> 64);
    }
    product[i + W] = carry;
  }
  Fixed<W> high;
  for (std::size_t k = 0; k < W; ++k) high.words[k] = product[2 * W - 1 - k];
  return high;
}

// a / divisor cut to W words (below the exact quotient by less than one unit).
template <std::size_t W>
constexpr Fixed<W> Divide(const Fixed<W>& a, std::uint64_t divisor) {
  Fixed<W> quotient;
  std::uint64_t remainder = 0;
  for (std::size_t j = 0; j < W; ++j) {
    const UInt128 dividend = (UInt128{remainder} << 64) | a.words[j];
    quotient.words[j] = static_cast<std::uint64_t>(dividend / divisor);
    remainder = static_cast<std::uint64_t>(dividend % divisor);
  }
  return quotient;
}

// a * 2^-bits, cut to W words.
template <std::size_t W>
constexpr Fixed<W> ShiftRight(const Fixed<W>& a, unsigned bits) {
  Fixed<W> shifted;
  const std::size_t whole = bits / 64;
  const unsigned part = bits % 64;
  for (std::size_t k = W; k-- > whole;) {
    std::uint64_t word = a.words[k - whole] >> part;
    if (part != 0 && k - whole > 0) word |= a.words[k - whole - 1] << (64 - part);
    shifted.words[k] = word;
  }
  return shifted;
}

// a * 2^bits; the caller knows the result stays below 1.
template <std::size_t W>
constexpr Fixed<W> ShiftLeft(const Fixed<W>& a, unsigned bits) {
  Fixed<W> shifted;
  const std::size_t whole = bits / 64;
  const unsigned part = bits % 64;
  for (std::size_t k = 0; k + whole < W; ++k) {
    std::uint64_t word = a.words[k + whole] << part;
    if (part != 0 && k + whole + 1 < W) word |= a.words[k + whole + 1] >> (64 - part);
    shifted.words[k] = word;
  }
  return shifted;
}

// The first W words of a longer fraction (below it by less than one unit of the last word).
template <std::size_t W, std::size_t Longer>
constexpr Fixed<W> Truncate(const Fixed<Longer>& a) {
  static_assert(W <= Longer);
  Fixed<W> cut;
  for (std::size_t k = 0; k < W; ++k) cut.words[k] = a.words[k];
  return cut;
}

}  // namespace curvarium
