// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/number_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace curvarium {
namespace {

constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();

struct RealCase {
  std::string text;
  Extended value;
  std::size_t error_position;
};

void ExpectReal(const RealCase& c) {
  const RealConversion converted = ConvertReal(c.text);
  EXPECT_EQ(converted.error_position, c.error_position) << '"' << c.text << '"';
  EXPECT_EQ(converted.value, c.value) << '"' << c.text << '"';
}

TEST(ConvertRealTest, AcceptsTheRealFormat) {
  const RealCase cases[] = {
      {"1.5", 1.5_x, 0},     {"  -2.25", -2.25_x, 0}, {"+3", 3.0_x, 0},
      {"7.", 7.0_x, 0},      {".25", 0.25_x, 0},      {"-.5e1", -5.0_x, 0},
      {"1e+2", 100.0_x, 0},  {"1E-2", 0.01_x, 0},     {"2.5e03", 2500.0_x, 0},
      {"0.1", 0.1_x, 0},     {"0.601", 0.601_x, 0},   {".", 0.0_x, 0},
      {"E5", 0.0_x, 0},      {"-e5", 0.0_x, 0},       {"+.", 0.0_x, 0},
      {"000012", 12.0_x, 0},
  };
  for (const RealCase& c : cases) ExpectReal(c);
}

// The position is 1-based; a text that ends too early fails one past its end; the value left is
// the mantissa digits met so far as one whole number.
TEST(ConvertRealTest, RefusesWithPositionAndPartialValue) {
  const RealCase cases[] = {
      {"", 0.0_x, 1},
      {"   ", 0.0_x, 4},
      {"-", 0.0_x, 2},
      {"  +", 0.0_x, 4},
      {"1,5", 1.0_x, 2},
      {"-1.5x", 15.0_x, 5},
      {"abc", 0.0_x, 1},
      {"1.5 ", 15.0_x, 4},
      {"1.2.3", 12.0_x, 4},
      {"e", 0.0_x, 2},
      {"1e", 1.0_x, 3},
      {"1e+", 1.0_x, 4},
      {"2.5e-x", 25.0_x, 6},
      {"1e5x", 1.0_x, 4},
      {"0.5E2 ", 5.0_x, 6},
      {"\t1", 0.0_x, 1},
      {"$10", 0.0_x, 1},
      {"- 1", 0.0_x, 2},
      {"+-1", 0.0_x, 2},
      {"1e--2", 1.0_x, 4},
      {std::string("4\0", 2), 4.0_x, 2},
      {"12345678901234567890123x", 12345678901234567890123.0_x, 24},
  };
  for (const RealCase& c : cases) ExpectReal(c);
}

// The value is the Extended nearest to the decimal, so digits far beyond the twentieth still
// decide the rounding, and exponents outside the range give infinity or 0 without a fault.
TEST(ConvertRealTest, RoundsCorrectlyAtAnyLengthAndExponent) {
  const std::string one_and_half_unit =
      "1.0000000000000000000542101086242752217003726400434970855712890625";
  const std::string zeros(5000, '0');
  const RealCase cases[] = {
      {one_and_half_unit, 1.0_x, 0},  // exactly halfway: to even
      {one_and_half_unit + zeros + "1", 1.0_x + 0x1p-63_x, 0},
      {"1" + zeros + "e-5000", 1.0_x, 0},
      {"0." + zeros + "15e5001", 1.5_x, 0},
      {"1e4932", 1e4932_x, 0},
      {"2e4932", kInfinity, 0},
      {"1e99999", kInfinity, 0},
      {"-1e99999", -kInfinity, 0},
      {"1e999999999999999999999999999", kInfinity, 0},
      {"1e-99999", 0.0_x, 0},
      {"1e-999999999999999999999999999", 0.0_x, 0},
      {"0e99999999", 0.0_x, 0},
      {"4e-4951", 0x1p-16445_x, 0},  // the smallest denormal
      {std::string(6000, '9') + "x", kInfinity, 6001},
  };
  for (const RealCase& c : cases) ExpectReal(c);
}

// Its time is measured by BM_ConvertMillionsOfDigits.
TEST(ConvertRealTest, MillionsOfDigitsConvertExactly) {
  const RealConversion converted = ConvertReal("0." + std::string(3'000'000, '3'));
  const RealConversion refused = ConvertReal(std::string(3'000'000, '7') + ".5.");
  EXPECT_EQ(converted.error_position, 0u);
  EXPECT_EQ(converted.value, 1.0_x / 3.0_x);
  EXPECT_EQ(refused.error_position, 3'000'003u);
  EXPECT_EQ(refused.value, kInfinity);
}

struct IntegerCase {
  std::string text;
  std::int32_t value;
  std::size_t error_position;
};

TEST(ConvertIntegerTest, AcceptsDecimalAndHexadecimal) {
  const IntegerCase cases[] = {
      {"2000", 2000, 0},
      {"  -42", -42, 0},
      {"+7", 7, 0},
      {"-0", 0, 0},
      {"$3E8", 1000, 0},
      {"$ff", 255, 0},
      {"  $0", 0, 0},
      {"$7FFFFFFF", INT32_MAX, 0},
      {"2147483647", INT32_MAX, 0},
      {"-2147483648", INT32_MIN, 0},
      {"0000000000000000000012", 12, 0},
  };
  for (const IntegerCase& c : cases) {
    const IntegerConversion converted = ConvertInteger(c.text);
    EXPECT_EQ(converted.error_position, c.error_position) << '"' << c.text << '"';
    EXPECT_EQ(converted.value, c.value) << '"' << c.text << '"';
  }
}

TEST(ConvertIntegerTest, RefusesWithPositionAndPartialValue) {
  const IntegerCase cases[] = {
      {"", 0, 1},
      {"  ", 0, 3},
      {"-", 0, 2},
      {"$", 0, 2},
      {" +", 0, 3},
      {"1e3", 1, 2},
      {"1.0", 1, 2},
      {"12 ", 12, 3},
      {"-25x", 25, 4},
      {"-$5", 0, 2},
      {"$-5", 0, 2},
      {"+ 5", 0, 2},
      {"$3G", 3, 3},
      {"0x10", 0, 2},
      {"ff", 0, 1},
      {"\t5", 0, 1},
      // Too large: at the digit that takes the magnitude past 2^31, or one past the end for a
      // positive 2^31, which only a negative value may reach.
      {"2147483649", 214748364, 10},
      {"-2147483649", 214748364, 11},
      {"99999999999999999999", 999999999, 10},
      {"2147483648", INT32_MIN, 11},
      {"$80000000", INT32_MIN, 10},
      {"$100000000", 0x10000000, 10},
      {"$FFFFFFFF", 0x0FFFFFFF, 9},
  };
  for (const IntegerCase& c : cases) {
    const IntegerConversion converted = ConvertInteger(c.text);
    EXPECT_EQ(converted.error_position, c.error_position) << '"' << c.text << '"';
    EXPECT_EQ(converted.value, c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace curvarium
