// SPDX-License-Identifier: GPL-3.0-or-later
// The hard cases of the 80-bit arithmetic: every operation on every pair of edge values, and
// decimal conversions both ways, the software results against the x87 unit and the C library's
// long double conversions.
#if defined(__x86_64__)

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/extended.h"
#include "core/extended_decimal.h"
#include "core/hard_extended.h"
#include "core/soft_extended.h"

namespace curvarium {
namespace {

// An 80-bit pattern as the x87 stores it.
struct Pattern {
  std::uint16_t sign_exponent;
  std::uint64_t significand;
};

Pattern PatternOf(ExtendedBits bits) {
  return {static_cast<std::uint16_t>((bits.negative ? 0x8000 : 0) | bits.exponent),
          bits.significand};
}

ExtendedBits FieldsOf(Pattern x) {
  return {(x.sign_exponent & 0x8000) != 0, static_cast<std::uint16_t>(x.sign_exponent & 0x7FFF),
          x.significand};
}

constexpr std::uint64_t kOne = std::uint64_t{1} << 63;
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

// Patterns as sign-and-exponent field and significand; 0x3FFF is the field of 1.
const Pattern kEdges[] = {
    {0x0000, 0},                   // +0
    {0x8000, 0},                   // -0
    {0x7FFF, kOne},                // infinity
    {0xFFFF, kOne},                // -infinity
    {0xFFFF, 0xC000000000000000},  // default NaN
    {0x7FFF, 0xC000000000000001},  // quiet NaN, small payload
    {0xFFFF, 0xC000000000000001},  // its negative
    {0x7FFF, 0xFFFFFFFFFFFFFFFF},  // quiet NaN, largest payload
    {0x7FFF, 0x8000000000000001},  // signalling NaN
    {0xFFFF, 0xBFFFFFFFFFFFFFFF},  // signalling NaN, largest payload
    {0x0000, 1},                   // smallest denormal
    {0x8000, 3},                   // three of them
    {0x0000, 0x7FFFFFFFFFFFFFFF},  // largest denormal
    {0x0000, 0x4000000000000000},  // half the smallest normal
    {0x0000, 0x8000000000000001},  // pseudo-denormal: the smallest normal's scale
    {0x0001, kOne},                // smallest normal
    {0x8001, kOne + 1},
    {0x7FFE, kAllOnes},  // largest value
    {0xFFFE, kAllOnes - 1},
    {0x7FFE, kOne},
    {0x3FBF, kOne},                 // 2^-64: half a unit of 1's last place
    {0x3FC0, kOne},                 // 2^-63
    {0x3FFF, kOne},                 // 1
    {0xBFFF, kOne},                 // -1
    {0x3FFF, kOne + 1},             // 1 + 2^-63
    {0x3FFE, kAllOnes},             // 1 - 2^-64
    {0x3FFE, kOne},                 // 0.5
    {0xBFFE, kOne},                 // -0.5
    {0x3FFF, 0xC000000000000000},   // 1.5
    {0x4000, 0xA000000000000000},   // 2.5
    {0x3FFF, kOne + (kOne >> 40)},  // 1 + 2^-40: half a Real6 step
    {0x3FFF, kOne + (kOne >> 24)},  // 1 + 2^-24: half a single step
    {0x401D, 0xFFFFFFFE00000000},   // 2^31 - 1
    {0x401E, kOne},                 // 2^31
    {0xC01E, kOne},                 // -2^31
    {0x401D, 0xFFFFFFFF00000000},   // 2^31 - 0.5
    {0xC01E, 0x8000000080000000},   // -2^31 - 0.5
    {0xC01E, 0x8000000080000001},   // just below it
    {0x401E, 0x8000000080000000},   // 2^31 + 0.5
    {0x403E, kOne},                 // 2^63
    {0xC03E, kOne},                 // -2^63
    {0x403E, kAllOnes},             // 2^64 - 1
    {0x43FE, 0xFFFFFFFFFFFFF800},   // largest double
    {0x43FE, 0xFFFFFFFFFFFFFC00},   // and half its last place beyond
    {0x3BCD, kOne},                 // 2^-1074: smallest double denormal
    {0x3BCC, kOne},                 // half of it
    {0x3BCC, kOne + 1},             // just above that half
    {0x3BCD, 0xC000000000000000},   // 1.5 smallest double denormals
    {0x407E, 0xFFFFFF0000000000},   // largest float
    {0x407E, 0xFFFFFF8000000000},   // and half its last place beyond
    {0x3F6A, kOne},                 // 2^-149: smallest float denormal
    {0x3F69, kOne},                 // half of it
    {0x3F6A, 0xC000000000000000},   // 1.5 of it
    {0x3FFF, 0xFFFFFFFFFFFFFFFF},   // 2 - 2^-63
    {0x0001, kAllOnes},             // smallest normal exponent, largest significand
};

HardExtended Hard(Pattern x) {
  return HardExtended::FromBits(x.sign_exponent, x.significand);
}
SoftExtended Soft(Pattern x) {
  return SoftExtended::FromBits(x.sign_exponent, x.significand);
}

template <typename Value>
std::string Hex(Value x) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016" PRIX64, x.sign_exponent(), x.significand());
  return text;
}
std::string Hex(Pattern x) {
  return Hex(Soft(x));
}

TEST(ExtendedCasesTest, EveryOperationOnEveryPairOfEdgesGivesTheX87Result) {
  for (const Pattern& a : kEdges) {
    for (const Pattern& b : kEdges) {
      const HardExtended ha = Hard(a), hb = Hard(b);
      const SoftExtended sa = Soft(a), sb = Soft(b);
      const std::string operands = Hex(a) + " , " + Hex(b);
      EXPECT_EQ(Hex(ha + hb), Hex(sa + sb)) << operands << " +";
      EXPECT_EQ(Hex(ha - hb), Hex(sa - sb)) << operands << " -";
      EXPECT_EQ(Hex(ha * hb), Hex(sa * sb)) << operands << " *";
      EXPECT_EQ(Hex(ha / hb), Hex(sa / sb)) << operands << " /";
      EXPECT_EQ(ha == hb, sa == sb) << operands << " ==";
      EXPECT_EQ(ha < hb, sa < sb) << operands << " <";
      EXPECT_EQ(ha <= hb, sa <= sb) << operands << " <=";
      EXPECT_EQ(ha > hb, sa > sb) << operands << " >";
      EXPECT_EQ(ha >= hb, sa >= sb) << operands << " >=";
    }
  }
}

TEST(ExtendedCasesTest, EveryConversionOfEveryEdgeGivesTheX87Result) {
  for (const Pattern& x : kEdges) {
    const HardExtended h = Hard(x);
    const SoftExtended s = Soft(x);
    EXPECT_EQ(Hex(Sqrt(h)), Hex(Sqrt(s))) << Hex(x);
    EXPECT_EQ(NearestInt32(h), NearestInt32(s)) << Hex(x);
    EXPECT_EQ(TruncatedInt32(h), TruncatedInt32(s)) << Hex(x);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(h.ToDouble()),
              std::bit_cast<std::uint64_t>(s.ToDouble()))
        << Hex(x);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(h.ToFloat()), std::bit_cast<std::uint32_t>(s.ToFloat()))
        << Hex(x);
    const double narrowed = h.ToDouble();
    EXPECT_EQ(Hex(HardExtended::FromDouble(narrowed)), Hex(SoftExtended::FromDouble(narrowed)));
    const float single = h.ToFloat();
    EXPECT_EQ(Hex(HardExtended::FromFloat(single)), Hex(SoftExtended::FromFloat(single)));
  }
}

TEST(ExtendedCasesTest, InvalidOperationsGiveTheDefaultNaNAndIntegerLimitsHold) {
  const SoftExtended infinity = SoftExtended::FromBits(0x7FFF, kOne);
  for (const SoftExtended result :
       {infinity - infinity, SoftExtended(0) * infinity, SoftExtended(0) / SoftExtended(0),
        infinity / infinity, Sqrt(SoftExtended(-1))}) {
    EXPECT_EQ(Hex(result), "FFFF:C000000000000000");
  }
  EXPECT_EQ(Hex(Sqrt(-SoftExtended(0))), "8000:0000000000000000");
  EXPECT_EQ(Hex(SoftExtended(1) - SoftExtended(1)), "0000:0000000000000000");
  EXPECT_EQ(NearestInt32(Soft({0x401D, 0xFFFFFFFF00000000})), std::nullopt);  // 2^31 - 0.5
  EXPECT_EQ(NearestInt32(Soft({0xC01E, 0x8000000080000000})), INT32_MIN);     // -2^31 - 0.5
  EXPECT_EQ(TruncatedInt32(Soft({0xC01E, 0x8000000080000000})), INT32_MIN);
  EXPECT_EQ(TruncatedInt32(Soft({0x401E, kOne})), std::nullopt);  // 2^31
}

Pattern Strtold(const std::string& text) {
  const long double value = std::strtold(text.c_str(), nullptr);
  const HardExtended x = HardExtended::FromHost(value);
  return {x.sign_exponent(), x.significand()};
}

std::string DecimalHex(std::string_view digits, std::int64_t exponent) {
  return Hex(PatternOf(NearestExtended(digits, exponent)));
}

TEST(ExtendedDecimalTest, HardDecimalsGiveTheCorrectlyRoundedValue) {
  struct Case {
    const char* digits;
    std::int64_t exponent;
  };
  const Case cases[] = {
      {"1", 0},
      {"1", -1},
      {"00625", -5},
      {"62831852", -7},
      // 1 + 2^-64, exactly halfway: to the even 1; a trailing 1 tips it up.
      {"10000000000000000000542101086242752217003726400434970855712890625", -64},
      {"100000000000000000005421010862427522170037264004349708557128906250000001", -71},
      {"18446744073709551615", 0},  // 2^64 - 1, exact
      {"18446744073709551617", 0},  // 2^64 + 1, halfway: to 2^64
      {"18446744073709551619", 0},
      {"36893488147419103233", 0},
      {"118973149535723176502", 4912},                 // the largest value
      {"118973149535723176508575932662800702", 4897},  // just below the halfway to infinity
      {"118973149535723176508575932662800703", 4897},  // just above it: infinity
      {"12", 4931},
      {"3645199531882474602528405933619419816", -4987},  // the smallest denormal
      {"18225997659412373012642029668097099", -4985},    // about half of it
      {"1822599765941237301264202966809709908", -4987},  // above half: the smallest denormal
      {"1822599765941237301264202966809709907", -4987},  // below half: 0
      {"33621031431120935063", -4951},                   // near the smallest normal
      {"336210314311209350626", -4952},
      {"1", -4951},
      {"1", 4932},
      {"1", -4952},
      {"9", -4951},
      {"17976931348623157", 292},
      {"49406564584124654", -340},
      {"340282366920938463463374607431768211456", 0},  // 2^128
  };
  for (const Case& c : cases) {
    const std::string text = std::string(c.digits) + "e" + std::to_string(c.exponent);
    EXPECT_EQ(DecimalHex(c.digits, c.exponent), Hex(Strtold(text))) << text;
  }
  EXPECT_EQ(DecimalHex("", 0), "0000:0000000000000000");
  EXPECT_EQ(DecimalHex("000", 99999), "0000:0000000000000000");
  EXPECT_EQ(DecimalHex("1", 1'000'000'000), "7FFF:8000000000000000");
  EXPECT_EQ(DecimalHex("1", -1'000'000'000), "0000:0000000000000000");
}

TEST(ExtendedDecimalTest, LiteralsConvertedAtCompileTimeAreTheNearestValues) {
  EXPECT_EQ(Hex(Soft({(6.2831852_x).sign_exponent(), (6.2831852_x).significand()})),
            DecimalHex("62831852", -7));
  std::mt19937_64 generator(std::random_device{}());
  const std::uint64_t seed = generator();
  generator.seed(seed);
  for (int i = 0; i < 100000; ++i) {
    // Up to 19 digits with up to 18 of them after the point, or a few digits and an exponent.
    std::string digits = std::to_string(generator() % 10'000'000'000'000'000'000u);
    digits.resize(1 + generator() % digits.size());
    const int decimals = static_cast<int>(generator() % 19);
    const int power = static_cast<int>(generator() % 25);
    std::string text = digits;
    std::int64_t exponent = 0;
    if (i % 2 == 0) {
      text.insert(
          0,
          static_cast<std::size_t>(std::max<int>(0, decimals + 1 - static_cast<int>(text.size()))),
          '0');
      text.insert(text.size() - static_cast<std::size_t>(decimals), 1, '.');
      exponent = -decimals;
    } else {
      text += "e" + std::to_string(power);
      exponent = power;
    }
    const Extended literal = extended_literal::Parse(text);
    ASSERT_EQ(Hex(Soft({literal.sign_exponent(), literal.significand()})),
              DecimalHex(digits, exponent))
        << text << " (seed " << seed << ")";
  }
}

TEST(ExtendedDecimalTest, ManyDigitsAreAllTaken) {
  // The halfway point between 1 and 1 + 2^-63 followed by 20000 zeros and a final 1: only the
  // last of more than 20000 digits decides that it rounds up.
  const std::string half = "10000000000000000000542101086242752217003726400434970855712890625";
  const std::string text = half + std::string(20000, '0') + "1";
  const std::int64_t exponent = -static_cast<std::int64_t>(text.size()) + 1;
  EXPECT_EQ(DecimalHex(text, exponent), "3FFF:8000000000000001");
  EXPECT_EQ(DecimalHex(half + std::string(20000, '0'), exponent + 1), "3FFF:8000000000000000");
}

TEST(ExtendedDecimalTest, RandomDecimalsMatchTheCLibrary) {
  std::mt19937_64 generator(std::random_device{}());
  const std::uint64_t seed = generator();
  generator.seed(seed);
  int mismatches = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string digits;
    const int length = 1 + static_cast<int>(generator() % (i % 10 == 0 ? 120 : 25));
    for (int k = 0; k < length; ++k) digits += static_cast<char>('0' + generator() % 10);
    const std::int64_t exponent =
        static_cast<std::int64_t>(generator() % 9900) - 4960 - (i % 3 == 0 ? 0 : length);
    const std::string text = digits + "e" + std::to_string(exponent);
    if (DecimalHex(digits, exponent) != Hex(Strtold(text)) && ++mismatches <= 10) {
      ADD_FAILURE() << text << " (seed " << seed << ")";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

std::string Printf(Pattern x, int decimals) {
  const long double value = Hard(x).host();
  const int length = std::snprintf(nullptr, 0, "%.*Lf", decimals, value);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*Lf", decimals, value);
  return text;
}

TEST(ExtendedDecimalTest, FixedDecimalsMatchTheCLibrary) {
  for (const Pattern& x : kEdges) {
    for (const int decimals : {0, 2, 6, 30}) {
      EXPECT_EQ(FixedDecimal(FieldsOf(x), decimals), Printf(x, decimals))
          << Hex(x) << " " << decimals;
    }
  }
  std::mt19937_64 generator(std::random_device{}());
  const std::uint64_t seed = generator();
  generator.seed(seed);
  int mismatches = 0;
  for (int i = 0; i < 50000; ++i) {
    // Ties come from short significands: 0.125 with 2 decimals, 2.5 with none.
    std::uint64_t significand = generator() | kOne;
    if (i % 2 == 0) significand &= ~std::uint64_t{0} << (40 + generator() % 24);
    const int field = 0x3FFF - 40 + static_cast<int>(generator() % 100);
    const Pattern x{static_cast<std::uint16_t>(field | (generator() % 2) << 15), significand};
    const int decimals = static_cast<int>(generator() % 12);
    if (FixedDecimal(FieldsOf(x), decimals) != Printf(x, decimals) && ++mismatches <= 10) {
      ADD_FAILURE() << Hex(x) << " " << decimals << " (seed " << seed << ")";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace curvarium

#endif
