// SPDX-License-Identifier: GPL-3.0-or-later
// The sine and cosine as the program calls them (a first evaluation on single words for nearly
// every argument, then 128 bits) and each of those evaluations alone against the 256-bit
// evaluation, bit for bit: random arguments over every magnitude, the arguments at the edges of
// the reduction and of the table, and arguments whose results lie nearly halfway between two
// 64-bit values.
// CURVARIUM_DIFFERENTIAL_SEED=N replays a run. Native builds only: under an emulator the 256-bit
// reference would take many minutes, and the picture table already compares those builds.
#if defined(__x86_64__)

#include <gtest/gtest.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "core/differential_seed.h"
#include "core/fixed_point.h"
#include "core/sine_cosine.h"

namespace curvarium {
namespace {

constexpr int kBias = 16383;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::int64_t kRandomArguments = 10'000'000;
// The 66-bit pi / 2 in units of 2^-65.
constexpr UInt128 kHalfPi = (UInt128{0x3} << 64) | 0x243F6A8885A308D3;

// Counts what the fast path left to the slower evaluations and every result that differs from
// the 256-bit one.
class Comparison {
 public:
  void Check(ExtendedBits x) {
    const std::optional<ExtendedBits> sine = SineCosineAt(TrigFunction::kSine, x, kSlow);
    const std::optional<ExtendedBits> cosine = SineCosineAt(TrigFunction::kCosine, x, kSlow);
    ++arguments_;
    if (!sine || !cosine) {
      ++undecided_at_256_;
      return;
    }
    const std::optional<ExtendedBits> first_sine = SineCosineAt(TrigFunction::kSine, x, kFirst);
    const std::optional<ExtendedBits> first_cosine = SineCosineAt(TrigFunction::kCosine, x, kFirst);
    left_by_first_ += !first_sine + !first_cosine;
    const std::optional<ExtendedBits> fast_sine = SineCosineAt(TrigFunction::kSine, x, kFast);
    const std::optional<ExtendedBits> fast_cosine = SineCosineAt(TrigFunction::kCosine, x, kFast);
    undecided_at_128_ += !fast_sine + !fast_cosine;
    const SineAndCosineBits both = SineAndCosineOfBits(x);
    const bool same = SineBits(x) == *sine && CosineBits(x) == *cosine && both.sine == *sine &&
                      both.cosine == *cosine && (!first_sine || *first_sine == *sine) &&
                      (!first_cosine || *first_cosine == *cosine) &&
                      (!fast_sine || *fast_sine == *sine) &&
                      (!fast_cosine || *fast_cosine == *cosine);
    if (!same && ++mismatches_ <= 10) {
      ADD_FAILURE() << "sine or cosine of " << x.negative << " " << x.exponent << " " << std::hex
                    << x.significand << std::dec << " differs from the 256-bit result (seed "
                    << DifferentialSeed() << ")";
    }
  }

  void Report(const char* what) const {
    std::printf(
        "%s: %ld arguments, %ld mismatches, %ld sines and cosines not decided by the first "
        "evaluation, %ld left undecided at 128 bits, %ld arguments undecided at 256 bits\n",
        what, arguments_, mismatches_, left_by_first_, undecided_at_128_, undecided_at_256_);
  }
  long mismatches() const { return mismatches_; }

 private:
  static constexpr TrigPrecision kFirst = TrigPrecision::kFirst;
  static constexpr TrigPrecision kFast = TrigPrecision::k128;
  static constexpr TrigPrecision kSlow = TrigPrecision::k256;
  long arguments_ = 0;
  long mismatches_ = 0;
  long left_by_first_ = 0;
  long undecided_at_128_ = 0;
  long undecided_at_256_ = 0;
};

// value * 2^(scale - 128) truncated to 64 significant bits, value nonzero.
ExtendedBits FromScaled(UInt128 value, int scale, bool negative) {
  int zeros = 0;
  while (!(value >> 127)) {
    value <<= 1;
    ++zeros;
  }
  return {negative, static_cast<std::uint16_t>(kBias + scale - 1 - zeros),
          static_cast<std::uint64_t>(value >> 64)};
}

// x moved by `units` in the last place, within its binade.
ExtendedBits Nudged(ExtendedBits x, int units) {
  x.significand += static_cast<std::uint64_t>(static_cast<std::int64_t>(units));
  x.significand |= kIntegerBit;
  return x;
}

// Uniform exponents from 2^-75 to 2^65 (past both ends of the fast path), significands of
// every length: as often full 64 bits as the short ones of values stored in 6-byte reals.
ExtendedBits RandomArgument(std::mt19937_64& random) {
  const int exponent = static_cast<int>(random() % 141) - 75;
  const unsigned cleared = random() % 2 ? 0 : static_cast<unsigned>(random() % 63);
  const std::uint64_t significand = (random() | kIntegerBit) >> cleared << cleared;
  return {(random() & 1) != 0, static_cast<std::uint16_t>(exponent + kBias), significand};
}

TEST(SineCosineFastPathTest, RandomArgumentsGiveThe256BitResults) {
  const std::uint64_t seed = DifferentialSeed();
  std::printf("seed %" PRIu64 " (CURVARIUM_DIFFERENTIAL_SEED=%" PRIu64 " replays it)\n", seed,
              seed);
  RecordProperty("seed", std::to_string(seed));
  std::mt19937_64 random(seed);
  const std::int64_t count = DifferentialCount(kRandomArguments);
  std::printf("%" PRId64 " random arguments\n", count);
  const auto started = std::chrono::steady_clock::now();
  Comparison comparison;
  for (std::int64_t i = 0; i < count; ++i) comparison.Check(RandomArgument(random));
  comparison.Report("random arguments");
  EXPECT_EQ(comparison.mismatches(), 0);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("took %.1f s\n", seconds);
}

// Arguments within a few units of the places where the fast path changes what it does: the
// steps of its table (remainders i / 1024, i = 1 the smallest it takes), pi / 4 where the
// remainder folds to the next multiple, the multiples of pi / 2 themselves, and the ends of
// its exponent range; each small and past large multiples of pi / 2.
TEST(SineCosineFastPathTest, EdgesOfTheReductionAndTheTableGiveThe256BitResults) {
  std::mt19937_64 random(DifferentialSeed());
  Comparison comparison;
  const auto check_around = [&](ExtendedBits x) {
    for (int units = -3; units <= 3; ++units) {
      comparison.Check(Nudged(x, units));
      comparison.Check(Nudged({!x.negative, x.exponent, x.significand}, units));
    }
  };
  for (UInt128 q : {UInt128{0}, UInt128{1}, UInt128{2}, UInt128{3}, UInt128{0x1234567},
                    UInt128{random() >> 34}, UInt128{random() >> 3}}) {
    // q pi / 2 + i / 1024 in units of 2^-65; 2^55 of them make 1 / 1024.
    for (UInt128 i = 0; i <= 806; ++i) {
      const UInt128 value = q * kHalfPi + (i << 55);
      if (value != 0) check_around(FromScaled(value, 128 - 65, false));
    }
    // pi / 4 past q pi / 2.
    check_around(FromScaled(q * kHalfPi * 2 + kHalfPi, 128 - 66, false));
  }
  for (int exponent : {-11, -10, -9, 61, 62, 63}) {
    for (std::uint64_t significand : {kIntegerBit, ~std::uint64_t{0}, random() | kIntegerBit}) {
      check_around({false, static_cast<std::uint16_t>(exponent + kBias), significand});
    }
  }
  comparison.Report("edges");
  EXPECT_EQ(comparison.mismatches(), 0);
}

// Arguments whose sine or cosine lies within 2^-92 of halfway between two 64-bit values (found
// by a search over random arguments): neither the first evaluation nor the 128-bit one may
// decide them, and the result is the 256-bit one.
TEST(SineCosineFastPathTest, ResultsNearlyHalfwayAreLeftToThe256BitEvaluation) {
  struct Case {
    TrigFunction function;
    int exponent;
    std::uint64_t significand;
  };
  constexpr TrigFunction kSine = TrigFunction::kSine;
  constexpr TrigFunction kCosine = TrigFunction::kCosine;
  const Case cases[] = {
      {kSine, 47, 0x972E7ED0AEE0D3EF},  {kSine, 45, 0xB0419FC9239B1F7C},
      {kSine, -9, 0xBF919BBEA833FF13},  {kSine, -10, 0x927EEB49A1C60C3C},
      {kSine, -10, 0x9CC171317307377C}, {kSine, -9, 0xC0F6540914FCDB8B},
      {kSine, -8, 0xA858108E2A49723B},  {kCosine, 62, 0xD40E1232B4CCEF14},
      {kSine, -8, 0xC9016CD88CE5E6B2},  {kSine, -10, 0xDEEDB8FFC5A2850F},
  };
  for (const Case& c : cases) {
    for (const bool negative : {false, true}) {
      const ExtendedBits x{negative, static_cast<std::uint16_t>(c.exponent + kBias), c.significand};
      SCOPED_TRACE(testing::Message() << c.exponent << " " << std::hex << c.significand);
      const std::optional<ExtendedBits> exact = SineCosineAt(c.function, x, TrigPrecision::k256);
      ASSERT_TRUE(exact.has_value());
      EXPECT_FALSE(SineCosineAt(c.function, x, TrigPrecision::kFirst).has_value());
      EXPECT_FALSE(SineCosineAt(c.function, x, TrigPrecision::k128).has_value());
      const SineAndCosineBits both = SineAndCosineOfBits(x);
      if (c.function == kSine) {
        EXPECT_EQ(SineBits(x), *exact);
        EXPECT_EQ(both.sine, *exact);
      } else {
        EXPECT_EQ(CosineBits(x), *exact);
        EXPECT_EQ(both.cosine, *exact);
      }
    }
  }
}

}  // namespace
}  // namespace curvarium

#endif
