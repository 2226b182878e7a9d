// SPDX-License-Identifier: GPL-3.0-or-later
// The same bits on every processor: results pinned here were checked against MPFR.
#include "core/sine_cosine.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace curvarium {
namespace {

// Pins exact result bits for sine and cosine, so a change in a last place shows on any processor
// without MPFR at hand. Each row goes through ExpectCases, which asks for the two functions
// separately and then together, and expects the same bits from both ways.
constexpr std::uint16_t kBias = 16383;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr ExtendedBits kOne{false, kBias, kIntegerBit};

struct Case {
  const char* name;
  ExtendedBits x;
  ExtendedBits sine;
  ExtendedBits cosine;
};

void ExpectCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    EXPECT_EQ(SineBits(c->x), c->sine) << "sine of " << c->name;
    EXPECT_EQ(CosineBits(c->x), c->cosine) << "cosine of " << c->name;
    const SineAndCosineBits both = SineAndCosineOfBits(c->x);
    EXPECT_EQ(both.sine, c->sine) << "sine of " << c->name << " with the cosine";
    EXPECT_EQ(both.cosine, c->cosine) << "cosine of " << c->name << " with the sine";
  }
}

TEST(SineCosineTest, PinnedResultsOverTheArgumentRange) {
  // Near a multiple of pi / 2 the small result is the remainder itself, so it shows any error in
  // the reduction. One unit above the nearest to 3 pi / 2, the argument exceeds three times the
  // 66-bit pi / 2 by 23 * 2^-65, which is the pinned cosine 1.4375 * 2^-61.
  const Case cases[] = {
      {"1", kOne, {false, 0x3FFE, 0xD76AA47848677021}, {false, 0x3FFE, 0x8A51407DA8345C92}},
      {"-0.75",
       {true, 0x3FFE, 0xC000000000000000},
       {true, 0x3FFE, 0xAE7FE0B5FC786B2E},
       {false, 0x3FFE, 0xBB4FF632A908F73F}},
      // 2^-64 above the 66-bit pi: the remainder is exactly 2^-64.
      {"nearest to pi",
       {false, 0x4000, 0xC90FDAA22168C235},
       {true, 0x3FBF, 0x8000000000000000},
       {true, 0x3FFF, 0x8000000000000000}},
      {"one unit above the nearest to 3 pi / 2",
       {false, 0x4001, 0x96CBE3F9990E91A9},
       {true, 0x3FFF, 0x8000000000000000},
       {false, 0x3FC2, 0xB800000000000000}},
      {"-9999998976",
       {true, 0x4020, 0x9502F90000000000},
       {false, 0x3FFD, 0xF99A63C49C6F2B1A},
       {false, 0x3FFE, 0xDF84C480EB7F65B5}},
      {"2^62",
       {false, 0x403D, 0x8000000000000000},
       {true, 0x3FFE, 0xB506A9DD559CF157},
       {true, 0x3FFE, 0xB5033C867715345A}},
      {"the largest below 2^63",
       {false, 0x403D, 0xFFFFFFFFFFFFFFFF},
       {false, 0x3FFE, 0xE0AB9300DA6D2684},
       {false, 0x3FFD, 0xF56EC1E0A37C4176}},
  };
  ExpectCases(std::begin(cases), std::end(cases));
}

TEST(SineCosineTest, ZerosTinyArgumentsAndTheEndsOfTheRange) {
  const ExtendedBits zero{};
  const ExtendedBits minus_zero{true, 0, 0};
  // Small enough that x^3 / 6 is less than half a unit in the last place of x, and x^2 / 2 = 2^-71
  // too little to move the cosine from 1.
  const ExtendedBits two_to_minus_35{false, kBias - 35, kIntegerBit};
  const ExtendedBits denormal{true, 0, 1};
  // Zeros are compared as bits, so -0 must come back as -0. From 2^63 on the cosine is +0 as well,
  // not 1.
  const Case cases[] = {
      {"+0", zero, zero, kOne},
      {"-0", minus_zero, minus_zero, kOne},
      {"2^-35", two_to_minus_35, two_to_minus_35, kOne},
      {"the smallest negative denormal", denormal, denormal, kOne},
      {"2^63", {false, kBias + 63, kIntegerBit}, zero, zero},
      {"-2^63", {true, kBias + 63, kIntegerBit}, zero, zero},
      {"-infinity", {true, 0x7FFF, kIntegerBit}, zero, zero},
      {"NaN", {false, 0x7FFF, 0xC000000000000000}, zero, zero},
  };
  ExpectCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace curvarium
