// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/nudge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "params/number_conversion.h"
#include "params/read_parameters.h"

namespace curvarium {
namespace {

struct Case {
  std::string text;
  int units;
  std::optional<std::string> nudged;
};

TEST(NudgedTextTest, MovesTheLastWrittenDigit) {
  const Case cases[] = {
      {"1.95", 1, "1.96"},
      {"1.95", -1, "1.94"},
      {"1.95", 10, "2.05"},
      {"2000", 1, "2001"},
      {"2000", -10, "1990"},
      {"9.99", 1, "10.00"},
      {"10", -1, "9"},
      {"1.00", -1, "0.99"},
      {"7.", 1, "8."},
      {".5", 1, ".6"},
      // Across zero the sign comes and goes; the decimals stay.
      {"-0.5", 1, "-0.4"},
      {"-0.5", -1, "-0.6"},
      {"-0.5", 10, "0.5"},
      {"-0.1", 1, "0.0"},
      {"0.0", -1, "-0.1"},
      {"0", -1, "-1"},
      {".5", -10, "-.5"},
      {"+1", -2, "-1"},
      {"+1", 1, "+2"},
      // What the program itself writes into the boxes: leading spaces stay.
      {"  0.50", 1, "  0.51"},
      {"  0.000001", -1, "  0.000000"},
      {"  0.000001", -10, " -0.000009"},
      {"  9.99", 1, " 10.00"},
      {" 10.00", -1, "  9.99"},
      {"145.00", 1, "145.01"},
      {"999.99", 1, "1000.00"},
      {"007", 1, "008"},
      {"010", -1, "009"},
      // An exponent stays as written; the mantissa moves.
      {"1e3", 1, "2e3"},
      {"1e3", -1, "0e3"},
      {"1.5E-3", 1, "1.6E-3"},
      {"9e+3", 10, "19e+3"},
      // Hexadecimal in units of its last digit, its width and letter case kept.
      {"$7D0", 1, "$7D1"},
      {"$7D0", -1, "$7CF"},
      {"$7D0", 10, "$7DA"},
      {"$7d0", -1, "$7cf"},
      {"$0FF", 1, "$100"},
      {"$100", -1, "$0FF"},
      {"  $A", 6, " $10"},
      // Longer than any machine integer.
      {"99999999999999999999.99", 1, "100000000000000000000.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NudgedText(c.text, c.units), c.nudged) << '"' << c.text << "\" by " << c.units;
  }
}

// A field that takes whole numbers only moves by at least one, in the form of its text.
TEST(NudgedTextTest, WholeStepsAreNeverSmallerThanOne) {
  const Case cases[] = {
      {" 19.00", 1, " 20.00"}, {" 19.00", -10, "  9.00"},  {"19", 1, "20"},   {"19.5", 1, "20.5"},
      {"1.5e1", 1, "1.6e1"},   {"1.5e-3", 1, "1001.5e-3"}, {"2e3", 1, "3e3"}, {"$13", 10, "$1D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NudgedText(c.text, c.units, true), c.nudged) << '"' << c.text << "\" by " << c.units;
  }
  EXPECT_TRUE(TakesWholeNumbers(kCorners, ParameterField::kB));
  EXPECT_TRUE(TakesWholeNumbers(kKochSnowflake, ParameterField::kA));
  EXPECT_TRUE(TakesWholeNumbers(kHopalong, ParameterField::kN));
  EXPECT_FALSE(TakesWholeNumbers(kKochSnowflake, ParameterField::kC));
  EXPECT_FALSE(TakesWholeNumbers(kHopalong, ParameterField::kA));
  EXPECT_FALSE(TakesWholeNumbers(-1, ParameterField::kA));
}

TEST(NudgedTextTest, LeavesWhatIsNotANumberAlone) {
  const char* not_numbers[] = {"abc",  "",    "   ",   "-", ".",  "E5",  "1e",  "1e+",
                               "1.0 ", "1,5", "1.2.3", "$", "$G", "-$5", "\t1", "1e5x"};
  for (const char* text : not_numbers) {
    EXPECT_EQ(NudgedText(text, 1), std::nullopt) << '"' << text << '"';
    EXPECT_EQ(NudgedText(text, -10), std::nullopt) << '"' << text << '"';
  }
  // No hexadecimal text is below zero.
  EXPECT_EQ(NudgedText("$0", -1), std::nullopt);
  EXPECT_EQ(NudgedText("$5", -10), std::nullopt);
}

// A moved text means what its reading says: one unit of the last digit away from the old value.
TEST(NudgedTextTest, ReadsBackOneUnitAway) {
  const struct {
    const char* text;
    Extended unit;
  } cases[] = {
      {"1.95", 0.01_x}, {"-0.5", 0.1_x}, {"2000", 1.0_x}, {"1e3", 1000.0_x}, {"2.50e-2", 1e-4_x}};
  for (const auto& c : cases) {
    const Extended before = ConvertReal(c.text).value;
    const std::optional<std::string> up = NudgedText(c.text, 1);
    ASSERT_TRUE(up) << c.text;
    const RealConversion after = ConvertReal(*up);
    EXPECT_EQ(after.error_position, 0u) << *up;
    EXPECT_NEAR(static_cast<double>(after.value - before), static_cast<double>(c.unit),
                static_cast<double>(c.unit) * 1e-9)
        << c.text << " -> " << *up;
  }
  EXPECT_EQ(ConvertInteger(*NudgedText("$7D0", 1)).value, 2001);
}

}  // namespace
}  // namespace curvarium
