// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wide_product.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace curvarium {
namespace {

// The four 32-bit products give the bits of the 128-bit integers for every pair of words, signed
// and unsigned: the words at the carries of the middle column and at the signed limits, and
// random ones.
TEST(WideProductTest, FourHalfProductsGiveThe128BitProduct) {
  std::vector<std::uint64_t> words = {0,
                                      1,
                                      2,
                                      0xFFFF'FFFFu,
                                      0x1'0000'0000u,
                                      0xFFFF'FFFF'0000'0000u,
                                      0x8000'0000'0000'0000u,
                                      0x7FFF'FFFF'FFFF'FFFFu,
                                      0x8000'0000'0000'0001u,
                                      ~std::uint64_t{0},
                                      ~std::uint64_t{0} - 1};
  std::mt19937_64 random(28);
  for (int i = 0; i < 2000; ++i) words.push_back(random() >> (random() % 64));
  for (const std::uint64_t a : words) {
    for (const std::uint64_t b : words) {
      ASSERT_EQ(WideProductByHalves(a, b), WideProductByInt128(a, b)) << a << " * " << b;
      const auto signed_a = static_cast<std::int64_t>(a);
      const auto signed_b = static_cast<std::int64_t>(b);
      ASSERT_EQ(SignedWideProductByHalves(signed_a, signed_b),
                SignedWideProductByInt128(signed_a, signed_b))
          << signed_a << " * " << signed_b;
    }
  }
}

TEST(WideProductTest, ShiftedProductsRoundDown) {
  struct Case {
    std::int64_t a, b;
    int shift;
    std::int64_t expected;
  };
  const Case cases[] = {
      {3, 5, 1, 7},
      {-3, 5, 1, -8},  // floor, not toward zero
      {-3, -5, 1, 7},
      {std::int64_t{1} << 61, std::int64_t{1} << 61, 60, std::int64_t{1} << 62},
      {-(std::int64_t{1} << 61), std::int64_t{3} << 59, 59, -(std::int64_t{3} << 61)},
      {std::numeric_limits<std::int64_t>::min(), 1, 63, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShiftedProduct(c.a, c.b, c.shift), c.expected) << c.a << " * " << c.b;
  }
  EXPECT_EQ(ShiftedProduct(~std::uint64_t{0}, std::uint64_t{1} << 32, 32), ~std::uint64_t{0});
  EXPECT_EQ(ShiftedProduct(~std::uint64_t{0}, std::uint64_t{3}, 2), (std::uint64_t{3} << 62) - 1);
}

}  // namespace
}  // namespace curvarium
