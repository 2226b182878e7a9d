// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/parameter_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "params/number_conversion.h"

namespace curvarium {
namespace {

// What the parameter reading stores for a box text.
long double StoredValue(const std::string& text) {
  const RealConversion converted = ConvertReal(text);
  EXPECT_EQ(converted.error_position, 0u) << '"' << text << '"';
  return Real6(converted.value);
}

TEST(ExactRealTextTest, ReadsBackToTheSameRealOverTheWholeRange) {
  std::vector<long double> values = {Real6::Smallest(),      Real6::Largest(), 1.0L, 0.1L, 1e-7L,
                                     std::ldexp(1.0L, -100), 123456789.125L};
  std::mt19937_64 generator(12);
  for (int n = 0; n < 20000; ++n) {
    // Random 40-bit significands over every exponent a 6-byte real has.
    const long double significand =
        static_cast<long double>((generator() >> 24) | (std::uint64_t{1} << 39));
    values.push_back(std::ldexp(significand, static_cast<int>(generator() % 255) - 128 - 39));
  }
  for (const long double raw : values) {
    for (const long double signed_value : {raw, -raw}) {
      const Real6 value(signed_value);
      const std::string text = ExactRealText(value);
      ASSERT_EQ(StoredValue(text), static_cast<long double>(value)) << text;
      EXPECT_EQ(text.find(' '), std::string::npos) << text;
    }
  }
  EXPECT_EQ(ExactRealText(Real6()), "0");
}

TEST(ExactRealTextTest, IsTheShortestTextThatReadsBack) {
  struct Case {
    long double value;
    const char* text;
  };
  const Case cases[] = {
      {0.1L, "0.1"},
      {1.5L, "1.5"},
      {-2.25L, "-2.25"},
      {100.0L, "100"},
      {0.601L, "0.601"},
      {1e-7L, "1e-07"},
      {1e20L, "1e+20"},
      {123456.789L, "123456.789"},
      {1.0L / 3.0L, "0.3333333333335"},
      {0.00001L, "0.00001"},
      {-1e15L, "-1e+15"},
      {1e14L, "100000000000000"},
      {123456789012.0L, "123456789012"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExactRealText(Real6(c.value)), c.text);
}

TEST(ParameterSweepTest, FramesRunLinearlyWithBothEndsExact) {
  struct Case {
    const char* sweep;
    int frames;
    std::vector<std::string> texts;
  };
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
    long double from;
    long double to;
    int frames;
  };
  const Case cases[] = {
      {1.0L, 9.0L, 60},
      {-3.7L, 1e-30L, 97},
      {Real6::Smallest(), 3.0L * Real6::Smallest(), 50},
      {-Real6::Largest(), Real6::Largest(), 1000},
      {1e-6L, 1e30L, 333},
      {0.5L, 0.601L, 10000},
  };
  for (const Case& c : cases) {
    const long double from = Real6(c.from);
    const long double to = Real6(c.to);
    const ParameterSweep sweep{ParameterField::kC, from, to};
    long double previous = from;
    for (int frame = 0; frame < c.frames; ++frame) {
      const long double value = SweptReal(from, to, frame, c.frames);
      const std::string text = SweptText(sweep, frame, c.frames);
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
  const ParameterSweep sweeps[] = {{ParameterField::kB, 2.0L, 4.0L},
                                   {ParameterField::kN, 10.0L, 20.0L}};
  EditTexts texts;
  texts.a = " 42";
  const EditTexts frame = FrameTexts(texts, sweeps, 1, 3);
  EXPECT_EQ(frame.a, " 42");
  EXPECT_EQ(frame.b, "3");
  EXPECT_EQ(frame.c, "1.0");
  EXPECT_EQ(frame.n, "15");
}

}  // namespace
}  // namespace curvarium
