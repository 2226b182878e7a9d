// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/fixed_point.h"
#include "core/sine_reduction.h"

// The tables of sine and cosine, computed while compiling.
// Only the sine and cosine files include it; the unnamed namespace keeps its names local to
// each of them, so that the compiler joins the parts as it would within one file.
namespace curvarium::trig {
namespace {

// sin(i / 64), 1 - cos(i / 64) and cos(i / 64) (this one for i >= 1) for the arguments up to
// pi / 4, each within 2^-300 of the exact value, from their series in 320-bit arithmetic.
inline constexpr std::size_t kTableWords = 4;
inline constexpr std::size_t kBuildWords = 5;
inline constexpr unsigned kTableStepBits = 6;
inline constexpr std::size_t kTableSize = 51;

struct TableEntry {
  Fixed<kTableWords> sine;
  Fixed<kTableWords> versine;
  Fixed<kTableWords> cosine;
};

constexpr TableEntry MakeEntry(std::size_t i, unsigned step_bits) {
  Fixed<kBuildWords> a;
  a.words[0] = std::uint64_t{i} << (64 - step_bits);
  const Fixed<kBuildWords> a2 = Multiply(a, a);
  Fixed<kBuildWords> term = a;
  Fixed<kBuildWords> sine = a;
  for (std::uint64_t n = 2; term != Fixed<kBuildWords>{}; n += 2) {
    term = Divide(Multiply(term, a2), n * (n + 1));
    sine = (n / 2) % 2 ? Subtract(sine, term) : Add(sine, term);
  }
  term = Divide(a2, 2);
  Fixed<kBuildWords> versine = term;
  for (std::uint64_t n = 3; term != Fixed<kBuildWords>{}; n += 2) {
    term = Divide(Multiply(term, a2), n * (n + 1));
    versine = (n / 2) % 2 ? Subtract(versine, term) : Add(versine, term);
  }
  return {Truncate<kTableWords>(sine), Truncate<kTableWords>(versine),
          Truncate<kTableWords>(Subtract(Fixed<kBuildWords>{}, versine))};
}

constexpr std::array<TableEntry, kTableSize> MakeTable() {
  std::array<TableEntry, kTableSize> table{};
  for (std::size_t i = 0; i < kTableSize; ++i) table[i] = MakeEntry(i, kTableStepBits);
  return table;
}
inline constexpr std::array<TableEntry, kTableSize> kTable = MakeTable();

// 1 / m! for m up to kLastFactorial (0 for m < 2, which are not used).
inline constexpr std::size_t kLastFactorial = 29;
constexpr std::array<Fixed<kTableWords>, kLastFactorial + 1> MakeInverseFactorials() {
  std::array<Fixed<kTableWords>, kLastFactorial + 1> inverse{};
  Fixed<kBuildWords> value;
  value.words[0] = kIntegerBit;
  for (std::uint64_t m = 2; m <= kLastFactorial; ++m) {
    if (m > 2) value = Divide(value, m);
    inverse[m] = Truncate<kTableWords>(value);
  }
  return inverse;
}
inline constexpr std::array<Fixed<kTableWords>, kLastFactorial + 1> kInverseFactorials =
    MakeInverseFactorials();

// sin a and cos a for a = i / 1024 up to pi / 4, for the first and the 128-bit evaluations.
inline constexpr std::size_t kFastTableSize = 805;  // i / 1024 up to pi / 4

// sin a and cos a as fractions, in this order so that either is picked by an index; cos 0 = 1
// is not held (its fraction wraps to 0).
struct FastEntry {
  std::array<UInt128, 2> values;

  constexpr UInt128 sine() const { return values[0]; }
  constexpr UInt128 versine() const { return UInt128{0} - values[1]; }  // 1 - cos a
};

constexpr UInt128 ToUInt128(const Fixed<kTableWords>& value) {
  return (UInt128{value.words[0]} << 64) | value.words[1];
}

// Each entry from kTable's every 16th or from the one before it and the step h = 2^-10:
// sin(a + h) = sin a + cos a sin h - sin a (1 - cos h) and
// 1 - cos(a + h) = (1 - cos a) + (1 - cos h) - (1 - cos a)(1 - cos h) + sin a sin h.
// cos 0 = 1 is not held, so the first step is h's own entry.
constexpr std::array<FastEntry, kFastTableSize> MakeFastTable() {
  std::array<FastEntry, kFastTableSize> table{};
  const TableEntry step = MakeEntry(1, kFastStepBits);
  constexpr std::size_t kPerCoarse = std::size_t{1} << (kFastStepBits - kTableStepBits);
  TableEntry entry{};
  for (std::size_t i = 0; i < kFastTableSize; ++i) {
    if (i % kPerCoarse == 0) {
      entry = kTable[i / kPerCoarse];
    } else if (i == 1) {
      entry = step;
    } else {
      const Fixed<kTableWords> sine = Subtract(Add(entry.sine, Multiply(entry.cosine, step.sine)),
                                               Multiply(entry.sine, step.versine));
      const Fixed<kTableWords> versine =
          Subtract(Add(Add(entry.versine, step.versine), Multiply(entry.sine, step.sine)),
                   Multiply(entry.versine, step.versine));
      entry = {sine, versine, Subtract(Fixed<kTableWords>{}, versine)};
    }
    table[i] = {{ToUInt128(entry.sine), UInt128{0} - ToUInt128(entry.versine)}};
  }
  return table;
}
inline constexpr std::array<FastEntry, kFastTableSize> kFastTable = MakeFastTable();

template <std::size_t W>
Fixed<W> FromUInt128(UInt128 value) {
  Fixed<W> fixed;
  fixed.words[0] = static_cast<std::uint64_t>(value >> 64);
  fixed.words[1] = static_cast<std::uint64_t>(value);
  return fixed;
}

}  // namespace
}  // namespace curvarium::trig
