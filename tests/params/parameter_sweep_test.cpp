// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/parameter_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "extended_values.h"
#include "params/number_conversion.h"

namespace curvarium {
namespace {

// What the parameter reading stores for a box text.
Extended StoredValue(const std::string& text) {
  // Two steps, as for a box: the text becomes an Extended, then Real6 narrows it to 40 significant
  // bits. The result widens back to Extended without loss, so callers can compare with ==.
  const RealConversion converted = ConvertReal(text);
  EXPECT_EQ(converted.error_position, 0u) << '"' << text << '"';
  return Real6(converted.value);
}

TEST(ExactRealTextTest, ReadsBackToTheSameRealOverTheWholeRange) {
  std::vector<Extended> values = {Real6::Smallest(), Real6::Largest(), 1.0_x, 0.1_x, 1e-7_x,
                                  PowerOfTwo(-100),  123456789.125_x};
  // The fixed seed gives the same 20000 values in each run, so a failing text can be reproduced.
  std::mt19937_64 generator(12);
  for (int n = 0; n < 20000; ++n) {
    // Random 40-bit significands over every exponent a 6-byte real has.
    const Extended significand = Extended((generator() >> 24) | (std::uint64_t{1} << 39));
    // The significand has bit 39 set, so it lies in [2^39, 2^40); subtracting 39 brings it to [1,
    // 2). The remainder 0 to 254 less 128 then gives exponents -128 to 126. The cast to int must
    // come before the subtraction, which would wrap around in the generator's unsigned type.
    values.push_back(significand * PowerOfTwo(static_cast<int>(generator() % 255) - 128 - 39));
  }
  for (const Extended raw : values) {
    for (const Extended signed_value : {raw, -raw}) {
      const Real6 value(signed_value);
      const std::string text = ExactRealText(value);
      ASSERT_EQ(StoredValue(text), Extended(value)) << text;
      EXPECT_EQ(text.find(' '), std::string::npos) << text;
    }
  }
  EXPECT_EQ(ExactRealText(Real6()), "0");
}

TEST(ExactRealTextTest, IsTheShortestTextThatReadsBack) {
  struct Case {
    Extended value;
    const char* text;
  };
  // One third shows the rule: its nearest 40-bit real is about 0.33333333333348, and its
  // neighbours lie 2^-41, about 4.5e-13, away. No twelve-digit text is near enough to read back,
  // and of the thirteen-digit ones 0.3333333333335 is the closest. The rows also fix where the
  // exponent form starts: 1e14 is written out but 1e15 is not, and 0.00001 is but 1e-7 is not.
  const Case cases[] = {
      {0.1_x, "0.1"},
      {1.5_x, "1.5"},
      {-2.25_x, "-2.25"},
      {100.0_x, "100"},
      {0.601_x, "0.601"},
      {1e-7_x, "1e-07"},
      {1e20_x, "1e+20"},
      {123456.789_x, "123456.789"},
      {1.0_x / 3.0_x, "0.3333333333335"},
      {0.00001_x, "0.00001"},
      {-1e15_x, "-1e+15"},
      {1e14_x, "100000000000000"},
      {123456789012.0_x, "123456789012"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExactRealText(Real6(c.value)), c.text);
}

TEST(ParameterSweepTest, FramesRunLinearlyWithBothEndsExact) {
  struct Case {
    const char* sweep;
    int frames;
    std::vector<std::string> texts;
  };
  // For N the rounding applies to the distance from the start, not to the value: from 10 to 0 in
  // five frames the second distance is -2.5, which becomes -3 and gives 7, while from 0 to 10 it
  // is 2.5 and gives 3. The full 32-bit range has a distance of 2^32 - 1, too large for a 32-bit
  // integer. A single frame shows the start, as there is no interval to divide by.
  const Case cases[] = {
      {"c=1:9", 5, {"1", "3", "5", "7", "9"}},
      {"a=0:1", 11, {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
      {"d=200:3", 2, {"200", "3"}},
      {"M=-1.5:1.5", 3, {"-1.5", "0", "1.5"}},
      {"b=0.25:0.75", 1, {"0.25"}},
      // Integers step by the nearest whole number, halves away from zero.
      {"N=0:10", 5, {"0", "3", "5", "8", "10"}},
      {"N=10:0", 5, {"10", "7", "5", "2", "0"}},
      {"N=$64:-100", 3, {"100", "0", "-100"}},
      {"N=-2147483648:2147483647", 3, {"-2147483648", "0", "2147483647"}},
  };
  for (const Case& c : cases) {
    const ParsedSweep parsed = ParseSweep(c.sweep);
    // Must stop the test here, since the loop below dereferences the optional.
    ASSERT_TRUE(parsed.sweep) << c.sweep << ": " << parsed.error;
    std::vector<std::string> texts;
    for (int frame = 0; frame < c.frames; ++frame) {
      texts.push_back(SweptText(*parsed.sweep, frame, c.frames));
    }
    EXPECT_EQ(texts, c.texts) << c.sweep;
  }
}

// Every frame's text reads back to the interpolated real, which moves monotonically from one
// end to the other, also where the ends lie far apart or near the limits of the 6-byte real.
TEST(ParameterSweepTest, EveryFrameTextReadsBackToItsInterpolatedReal) {
  struct Case {
    Extended from;
    Extended to;
    int frames;
  };
  // The extreme rows need the wider arithmetic of Extended: the distance between minus and plus
  // the largest real is twice what a Real6 can hold, and a forty-ninth of twice the smallest one
  // is below its range.
  const Case cases[] = {
      {1.0_x, 9.0_x, 60},
      {-3.7_x, 1e-30_x, 97},
      {Real6::Smallest(), 3.0_x * Real6::Smallest(), 50},
      {-Real6::Largest(), Real6::Largest(), 1000},
      {1e-6_x, 1e30_x, 333},
      {0.5_x, 0.601_x, 10000},
  };
  for (const Case& c : cases) {
    // The ends are narrowed first, because a decimal such as 0.601 has no exact Real6 and the end
    // checks after the loop compare with ==.
    const Extended from = Real6(c.from);
    const Extended to = Real6(c.to);
    const ParameterSweep sweep{ParameterField::kC, from, to};
    Extended previous = from;
    for (int frame = 0; frame < c.frames; ++frame) {
      const Extended value = SweptReal(from, to, frame, c.frames);
      const std::string text = SweptText(sweep, frame, c.frames);
      // Exact equality also shows that SweptReal returns a value already rounded to a 6-byte real;
      // an unrounded one would differ from what its text stores.
      ASSERT_EQ(StoredValue(text), value) << text << " frame " << frame;
      EXPECT_TRUE(from < to ? value >= previous : value <= previous) << text;
      previous = value;
    }
    EXPECT_EQ(SweptReal(from, to, 0, c.frames), from);
    EXPECT_EQ(SweptReal(from, to, c.frames - 1, c.frames), to);
  }
}

TEST(ParameterSweepTest, RefusesWhatIsNotANameAndTwoNumbers) {
  struct Case {
    const char* text;
    const char* error;  // a part of the message
  };
  // The number rows reach the limits of the stored types: 1e40 is an ordinary Extended but exceeds
  // the largest Real6, and 3000000000 is above 2147483647. With a second colon or a space before
  // the colon, one side is no longer a number.
  const Case cases[] = {
      {"c", "give NAME=FROM:TO"},
      {"x=1:2", "unknown sweep parameter 'x'"},
      {"m=1:2", "unknown sweep parameter 'm'"},
      {"=1:2", "unknown sweep parameter ''"},
      {"c=1", "two numbers"},
      {"c=1:", "two numbers"},
      {"c=1:2:3", "two numbers"},
      {"c=1:x", "two numbers"},
      {"c=1 :2", "two numbers"},
      {"c=0:1e40", "two numbers"},
      {"N=1:2.5", "two whole numbers"},
      {"N=1:3000000000", "two whole numbers"},
  };
  for (const Case& c : cases) {
    const ParsedSweep parsed = ParseSweep(c.text);
    EXPECT_FALSE(parsed.sweep) << c.text;
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.text << ": " << parsed.error;
  }
}

TEST(ParameterSweepTest, FrameTextsReplaceOnlyTheSweptBoxes) {
  // Both sweeps advance with the same frame number. Frame 1 of 3 is the midpoint, so b becomes 3
  // and N becomes 15, written without a decimal point although its ends are held as reals.
  const ParameterSweep sweeps[] = {{ParameterField::kB, 2.0_x, 4.0_x},
                                   {ParameterField::kN, 10.0_x, 20.0_x}};
  EditTexts texts;
  // The leading space shows that a box outside the sweeps is copied as text, not converted and
  // written anew; c likewise keeps its default "1.0" rather than becoming "1".
  texts.a = " 42";
  const EditTexts frame = FrameTexts(texts, sweeps, 1, 3);
  EXPECT_EQ(frame.a, " 42");
  EXPECT_EQ(frame.b, "3");
  EXPECT_EQ(frame.c, "1.0");
  EXPECT_EQ(frame.n, "15");
}

}  // namespace
}  // namespace curvarium
