// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/real6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "extended_values.h"

namespace curvarium {
namespace {

constexpr std::uint64_t kOne = std::uint64_t{1} << 63;
constexpr std::uint64_t kHalfUlp = std::uint64_t{1} << 23;  // first bit dropped by a store
constexpr std::uint64_t kUlp = std::uint64_t{1} << 24;      // last bit a Real6 keeps

TEST(Real6Test, RoundsByFirstDroppedBitHalfUpOnMagnitude) {
  struct Case {
    Extended input;
    Extended expected;
  };
  const Case cases[] = {
      {WithSignificand(kOne + kHalfUlp, 0), WithSignificand(kOne + kUlp, 0)},  // tie goes up
      {-WithSignificand(kOne + kHalfUlp, 0),
       -WithSignificand(kOne + kUlp, 0)},                // and away from zero
      {WithSignificand(kOne + kHalfUlp - 1, 0), 1.0_x},  // just below the tie
      {WithSignificand(kOne + kUlp + kHalfUlp, 5),
       WithSignificand(kOne + 2 * kUlp, 5)},           // odd ties go up too
      {WithSignificand(~std::uint64_t{0}, 0), 2.0_x},  // carry into exponent
      {-WithSignificand(~std::uint64_t{0} - kHalfUlp + 1, 3), -16.0_x},
      {WithSignificand(~std::uint64_t{0} - kHalfUlp, 0),
       WithSignificand(~std::uint64_t{0} - kUlp + 1, 0)},
      {0.1_x, WithSignificand(0xCCCCCCCCCD000000, -4)},
      {0.0_x, 0.0_x},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Extended(Real6(c.input)), c.expected) << static_cast<double>(c.input);
  }
}

TEST(Real6Test, KeepsEveryValueOf40Bits) {
  std::mt19937_64 generator(7);
  for (int n = 0; n < 100000; ++n) {
    const std::uint64_t significand = (generator() | kOne) & ~(kUlp - 1);
    const int exponent = static_cast<int>(generator() % 254) - 128;
    const Extended value = WithSignificand(significand, exponent);
    EXPECT_EQ(Extended(Real6(value)), value);
    EXPECT_EQ(Extended(Real6(-value)), -value);
  }
}

TEST(Real6Test, SmallestSurvivesAndAnythingBelowFlushesToZero) {
  const Extended smallest = PowerOfTwo(-128);
  EXPECT_EQ(Real6::Smallest(), smallest);
  EXPECT_EQ(Extended(Real6(smallest)), smallest);
  EXPECT_EQ(Extended(Real6(-smallest)), -smallest);
  // Rounding up onto the smallest value happens before the range test.
  EXPECT_EQ(Extended(Real6(WithSignificand(~std::uint64_t{0}, -129))), smallest);
  EXPECT_EQ(Extended(Real6(WithSignificand(~std::uint64_t{0} - kHalfUlp, -129))), 0.0_x);
  EXPECT_EQ(Extended(Real6(PowerOfTwo(-129))), 0.0_x);
  EXPECT_EQ(Extended(Real6(-1e-40_x)), 0.0_x);
  EXPECT_EQ(Extended(Real6(-1e-40_x)).sign_exponent(), 0);  // not -0
  EXPECT_EQ(Extended(Real6(std::numeric_limits<Extended>::denorm_min())), 0.0_x);
}

TEST(Real6Test, LargestSurvivesAndAnythingAboveOverflows) {
  const Extended largest = Real6::Largest();
  EXPECT_NEAR(static_cast<double>(largest), 1.7014118346e38, 1e28);
  EXPECT_EQ(Extended(Real6(largest)), largest);
  EXPECT_EQ(Extended(Real6(-largest)), -largest);
  // Below the half ulp above the largest value it still rounds down to it.
  EXPECT_EQ(Extended(Real6(WithSignificand(~std::uint64_t{0} - kHalfUlp, 126))), largest);
  for (Extended too_large : {WithSignificand(~std::uint64_t{0} - kHalfUlp + 1, 126), 0x1p127_x,
                             1e40_x, -1e300_x, std::numeric_limits<Extended>::infinity()}) {
    try {
      Real6 stored(too_large);
      ADD_FAILURE() << "no overflow for " << static_cast<double>(too_large);
    } catch (const RunError& error) {
      EXPECT_STREQ(error.what(), "Floating point overflow");
    }
  }
}

TEST(Real6Test, NotANumberIsAnInvalidOperation) {
  EXPECT_THROW(Real6{std::numeric_limits<Extended>::quiet_NaN()}, RunError);
}

// The store narrows through double and looks at the 80-bit value only where that narrowing may
// have moved a Real6 half; it must agree with the 80-bit rule everywhere, ties and near-ties
// and double's own rounding boundary included.
TEST(Real6Test, FastStoreAgreesWithTheExactRule) {
  std::mt19937_64 generator(2026);
  auto check = [](Extended value) {
    const auto stored = [](auto store) -> Extended {
      try {
        return store();
      } catch (const RunError&) {
        return std::numeric_limits<Extended>::infinity();  // overflow on both paths
      }
    };
    const Extended fast = stored([&] { return Extended(Real6(value)); });
    const Extended exact = stored([&] { return Extended::FromDouble(Real6::RoundExact(value)); });
    ASSERT_EQ(fast, exact) << std::hexfloat << value;
  };
  for (int n = 0; n < 4000000; ++n) {
    std::uint64_t significand = generator() | kOne;
    switch (n % 8) {
      case 0:  // exact Real6 tie
        significand = (significand & ~(kUlp - 1)) | kHalfUlp;
        break;
      case 1:  // one 80-bit step below or above a tie
        significand = ((significand & ~(kUlp - 1)) | kHalfUlp) + ((n & 16) ? 1 : -1);
        break;
      case 2:  // double's halfway point right beside a Real6 tie
        significand = (significand & ~(kUlp - 1)) | (kHalfUlp - (1 << 10)) | (generator() & 0x7FF);
        break;
      case 3:  // bits from 53 down all ones: narrowing carries through the dropped bits
        significand |= kUlp - 1;
        break;
      default:
        break;
    }
    const int exponent = static_cast<int>(generator() % 264) - 136;  // past both range limits
    const Extended value = WithSignificand(significand, exponent);
    check(value);
    check(-value);
  }
}

TEST(Real6Test, StorageBytesFollowTheSixByteLayout) {
  EXPECT_EQ(Real6(1.0_x).Bytes(), (std::array<std::uint8_t, 6>{129, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Real6(-1.5_x).Bytes(), (std::array<std::uint8_t, 6>{129, 0, 0, 0, 0, 0xC0}));
  EXPECT_EQ(Real6(0.0_x).Bytes(), (std::array<std::uint8_t, 6>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Real6(Real6::Smallest()).Bytes()[0], 1);
  EXPECT_EQ(Real6(Real6::Largest()).Bytes(),
            (std::array<std::uint8_t, 6>{255, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
  for (Extended value : {0.1_x, -123.456_x, 1e-38_x, 3e38_x / 2}) {
    const Real6 stored(value);
    EXPECT_EQ(Extended(Real6::FromBytes(stored.Bytes())), Extended(stored));
  }
}

TEST(Real6Test, ArithmeticOnStoredValuesRunsInExtendedPrecision) {
  const Real6 third(1.0_x / 3.0_x);
  const Real6 seventh(1.0_x / 7.0_x);
  const auto product = third * seventh;
  static_assert(std::is_same_v<decltype(product), const Extended>);
  EXPECT_EQ(product, Extended(third) * Extended(seventh));
}

}  // namespace
}  // namespace curvarium
