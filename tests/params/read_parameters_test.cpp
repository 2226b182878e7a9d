// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/read_parameters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/errors.h"

namespace curvarium {
namespace {

// Checks how ReadParameters turns the texts of the edit boxes into a ParameterSet for one picture
// type. Values are stored as they are read, even when refused, and failing fields each add a block
// to one warning that ends with this text. Position 0 in a block means the text converted but its
// value broke the rule; a higher position tells where conversion stopped. An overflow takes
// another path: it throws RunError and leaves the set partly filled.
const std::string kClosing = "Please be sure and try again...";

// Texts that every field of the type accepts.
EditTexts ValidTextsFor(std::int32_t type) {
  // Boxes not set below keep the default texts of EditTexts, which must suit the type as well;
  // Hopalong and CircleSquare run on the defaults alone. The field tests further down change one
  // box of this set, so a second failing field here would break their single-block check.
  EditTexts texts;
  switch (type) {
    case kMandelbrot:
      texts.n = "50";
      break;
    case kGraphtals:
      texts.a = "2";
      texts.n = "5000";
      break;
    case kEpicycloid:
    case kHypocycloid:
      texts.d = "10";
      texts.n = "100";
      break;
    case kCorners:
      texts.a = "12";
      texts.b = "7";
      texts.n = "100";
      break;
    case kKochSnowflake:
      texts.a = "6";
      texts.c = "0.55";
      texts.n = "4";
      break;
    case kDragonCurve:
      texts.n = "12";
      break;
    default:
      break;
  }
  return texts;
}

TEST(ReadParametersTest, ValidTextsAreAcceptedForEveryType) {
  for (std::int32_t type = 0; type < kPictureTypeCount; ++type) {
    // A new set for each type, so that nothing stored for the previous type can carry over.
    ParameterSet params;
    const ReadOutcome outcome = ReadParameters(ValidTextsFor(type), type, params);
    EXPECT_TRUE(outcome.accepted) << "type " << type << ": " << outcome.warning;
    EXPECT_EQ(outcome.warning, "") << "type " << type;
    EXPECT_EQ(params.PictureType, type);
  }
}

TEST(ReadParametersTest, OneWarningListsEveryFailingFieldThenTheClosingText) {
  EditTexts texts;
  // Both texts convert, but 0 is not positive and 99 is one below the minimum of 100, so both
  // blocks report position 0.
  texts.m = "0";
  texts.n = "99";
  ParameterSet params;
  const ReadOutcome outcome = ReadParameters(texts, kHopalong, params);
  EXPECT_FALSE(outcome.accepted);
  EXPECT_EQ(outcome.warning,
            "Error in parameter \"M\" at position: 0\r\"M\" must be positive real number\r\r"
            "Error in parameter \"N\" at position: 0\r\"N\" must be integer from 100 to 1000000\r\r"
            "Please be sure and try again...");
  // Stored before being tested.
  EXPECT_EQ(params.ParamM, 0.0_x);
  // The refused value stays in the set, so a caller must look at `accepted` before using the
  // parameters.
  EXPECT_EQ(params.ParamN, 99);
}

// Every box holding an unreadable text shows which fields each type reads, in which order, and
// every rule text.
TEST(ReadParametersTest, EachTypeReadsItsFieldsInOrderWithItsRuleTexts) {
  // Conversion stops at the first character of "x", which gives position 1 in the blocks expected
  // here.
  const EditTexts garbage{"x", "x", "x", "x", "x", "x"};
  const auto block = [](char letter, const std::string& rule) {
    return std::string("Error in parameter \"") + letter + "\" at position: 1\r" + rule + "\r\r";
  };
  // Epicycloid and hypocycloid share their rules, so one text serves both entries of the table.
  const std::string cycloid =
      block('a', "\"a\" must be positive real number (circle radius)") +
      block('b', "\"b\" must be positive real number (circle radius)") +
      block('c', "\"c\" must be positive real number") +
      block('d', "\"d\" must be real from 3 to 200 (polar step)") +
      block('N', "\"N\" must be integer from 1 to 5000 (circles quantity)") + kClosing;
  // The entries are indexed by type number and must stay in that order. CircleSquare reads just M,
  // and Mandelbrot and the dragon curve just N, so their warnings hold one block although the
  // other boxes are unreadable too.
  const std::string expected[kPictureTypeCount] = {
      block('a', "\"a\" must be real number") + block('b', "\"b\" must be real number") +
          block('c', "\"c\" must be real number") + block('d', "\"d\" must be real number") +
          block('M', "\"M\" must be positive real number") +
          block('N', "\"N\" must be integer from 100 to 1000000") + kClosing,
      block('M', "\"M\" must be positive real number") + kClosing,
      block('N', "\"N\" must be integer from 7 to 100") + kClosing,
      block('a', "\"a\" must be 1 or 2") +
          block('N', "\"N\" must be integer from 1000 to 1000000") + kClosing,
      cycloid,
      cycloid,
      block('a', "\"a\" must be integer from 1 to 200") +
          block('b', "\"b\" must be integer from 1 to 200") +
          block('N', "\"N\" must be integer from 1 to 2000") + kClosing,
      block('a', "\"a\" must be integer from 3 to 20 (corners quantity)") +
          block('c', "\"c\" must be real from 0.5 to 0.6") +
          block('N', "\"N\" must be integer from 1 to 8") + kClosing,
      block('N', "\"N\" must be integer from 1 to 1000000") + kClosing,
  };
  for (std::int32_t type = 0; type < kPictureTypeCount; ++type) {
    ParameterSet params;
    const ReadOutcome outcome = ReadParameters(garbage, type, params);
    EXPECT_FALSE(outcome.accepted) << "type " << type;
    EXPECT_EQ(outcome.warning, expected[type]) << "type " << type;
  }
}

struct FieldCase {
  std::int32_t type;
  // A pointer to member lets one table entry name the box to overwrite, and lets the loop look up
  // the letter the warning should use.
  std::string EditTexts::*box;
  std::string text;
  // The position in the single warning block, or nullopt when the set is accepted.
  std::optional<std::size_t> failure_position;
};

TEST(ReadParametersTest, FieldTestsOnTheStoredValue) {
  using E = EditTexts;
  const std::nullopt_t pass = std::nullopt;
  // Conversion positions count from 1 and may lie one past the end: "1e" fails at 3 and the ten
  // digits of 2147483648 at 11. Leading blanks are accepted, but the trailing blank in "1.5 "
  // fails at 4. Integer boxes stop at an exponent, so "1e3" in N fails at 2, while "1e2" is a good
  // value for b of Corners.
  const FieldCase cases[] = {
      // Graphtals: a is exactly 1 or 2.
      {kGraphtals, &E::a, "2.0", pass},
      {kGraphtals, &E::a, "2", pass},
      {kGraphtals, &E::a, " 2", pass},
      {kGraphtals, &E::a, "1", pass},
      {kGraphtals, &E::a, "2.0000001", 0},
      {kGraphtals, &E::a, "1.5", 0},
      {kGraphtals, &E::a, "-1", 0},
      {kGraphtals, &E::a, "2 ", 2},
      {kGraphtals, &E::n, "$3E8", pass},
      {kGraphtals, &E::n, "999", 0},
      // Koch snowflake: c up to the 80-bit value nearest 0.601; a whole from 3 to 20.
      {kKochSnowflake, &E::c, "0.6", pass},
      {kKochSnowflake, &E::c, "0.601", pass},
      {kKochSnowflake, &E::c, "0.5", pass},
      {kKochSnowflake, &E::c, "0.6010001", 0},
      {kKochSnowflake, &E::c, "0.4999", 0},
      {kKochSnowflake, &E::a, "3", pass},
      {kKochSnowflake, &E::a, "20.0", pass},
      {kKochSnowflake, &E::a, "3.5", 0},
      {kKochSnowflake, &E::a, "21", 0},
      {kKochSnowflake, &E::n, "8", pass},
      {kKochSnowflake, &E::n, "9", 0},
      // Corners: whole a and b from 1 to 200; huge values fail the range before wholeness.
      {kCorners, &E::a, "200", pass},
      {kCorners, &E::a, "12.0", pass},
      {kCorners, &E::a, "200.5", 0},
      {kCorners, &E::a, "0.5", 0},
      {kCorners, &E::b, "1e2", pass},
      {kCorners, &E::b, "1.25", 0},
      {kCorners, &E::b, "1e30", 0},
      {kCorners, &E::b, "-1e30", 0},
      {kCorners, &E::n, "2001", 0},
      // Mandelbrot N from 7 to 100.
      {kMandelbrot, &E::n, "7", pass},
      {kMandelbrot, &E::n, "100", pass},
      {kMandelbrot, &E::n, "6", 0},
      {kMandelbrot, &E::n, "101", 0},
      // Hopalong: a to d need only convert, d although its box is hidden for this type.
      {kHopalong, &E::a, "-1e30", pass},
      {kHopalong, &E::a, "1.7014118346e38", pass},  // just below the largest 6-byte real
      {kHopalong, &E::a, "1,5", 2},
      {kHopalong, &E::a, "", 1},
      {kHopalong, &E::b, "1.5 ", 4},
      {kHopalong, &E::d, "x", 1},
      {kHopalong, &E::d, "1e", 3},
      {kHopalong, &E::m, "0", 0},
      {kHopalong, &E::m, "-2", 0},
      {kHopalong, &E::m, "1e-40", 0},  // below the 6-byte range: stored as 0
      {kHopalong, &E::m, "1e-99999", 0},
      {kHopalong, &E::m, "3e-39", pass},
      {kHopalong, &E::n, "100", pass},
      {kHopalong, &E::n, "1000000", pass},
      {kHopalong, &E::n, "1000001", 0},
      {kHopalong, &E::n, "1e3", 2},
      {kHopalong, &E::n, "2147483648", 11},
      {kCircleSquare, &E::m, "1e-3", pass},
      {kCircleSquare, &E::m, "-0", 0},
      // Epicycloid and hypocycloid.
      {kEpicycloid, &E::a, "0", 0},
      {kEpicycloid, &E::c, "1e-45", 0},
      {kEpicycloid, &E::d, "3", pass},
      {kEpicycloid, &E::d, "200", pass},
      {kEpicycloid, &E::d, "2.99", 0},
      {kEpicycloid, &E::d, "200.0001", 0},
      {kEpicycloid, &E::n, "5000", pass},
      {kEpicycloid, &E::n, "5001", 0},
      {kHypocycloid, &E::b, "-3", 0},
      {kHypocycloid, &E::n, "0", 0},
      // Dragon curve.
      {kDragonCurve, &E::n, "1000000", pass},
      {kDragonCurve, &E::n, "0", 0},
  };
  const char letter_of[] = {'a', 'b', 'c', 'd', 'M', 'N'};
  // Runs parallel to `letter_of`: the same index must mean the same box in both arrays.
  const std::string EditTexts::*boxes[] = {&E::a, &E::b, &E::c, &E::d, &E::m, &E::n};
  for (const FieldCase& c : cases) {
    EditTexts texts = ValidTextsFor(c.type);
    // The other boxes stay valid, so a warning can come from this text alone.
    texts.*c.box = c.text;
    ParameterSet params;
    const ReadOutcome outcome = ReadParameters(texts, c.type, params);
    const std::string label = "type " + std::to_string(c.type) + " \"" + c.text + "\"";
    EXPECT_EQ(outcome.accepted, !c.failure_position) << label;
    // Accepted cases have no warning block to examine.
    if (!c.failure_position) continue;
    // If no box matched, the question mark would stay in the header and the comparison would fail.
    char letter = '?';
    for (int i = 0; i < 6; ++i) {
      if (boxes[i] == c.box) letter = letter_of[i];
    }
    const std::string header = std::string("Error in parameter \"") + letter +
                               "\" at position: " + std::to_string(*c.failure_position) + "\r";
    // Searching backwards from index 0 can match nowhere but at the start, so this tests that the
    // warning begins with the header.
    EXPECT_EQ(outcome.warning.rfind(header, 0), 0u) << label << ": " << outcome.warning;
    // The search starts at index 1 to step over the first block's own heading; finding another
    // would mean a second field failed.
    EXPECT_EQ(outcome.warning.find("Error in parameter", 1), std::string::npos) << label;
    EXPECT_TRUE(outcome.warning.ends_with("\r\r" + kClosing)) << label;
  }
}

TEST(ReadParametersTest, NegativeNFailsTheRangeOfEveryTypeThatReadsIt) {
  // CircleSquare is left out because it does not read N.
  for (std::int32_t type : {kHopalong, kMandelbrot, kGraphtals, kEpicycloid, kHypocycloid, kCorners,
                            kKochSnowflake, kDragonCurve}) {
    EditTexts texts = ValidTextsFor(type);
    texts.n = "-100";
    ParameterSet params;
    const ReadOutcome outcome = ReadParameters(texts, type, params);
    EXPECT_FALSE(outcome.accepted) << "type " << type;
    EXPECT_EQ(outcome.warning.rfind("Error in parameter \"N\" at position: 0\r", 0), 0u)
        << "type " << type;
    // Like other refused values, the negative number is already stored when the range test fails.
    EXPECT_EQ(params.ParamN, -100);
  }
}

TEST(ReadParametersTest, StoresWhatTheConversionLeaves) {
  ParameterSet params;
  EditTexts texts;
  texts.a = "1,5";
  texts.b = "-1.5x";
  texts.c = "abc";
  texts.d = "0.25";
  texts.n = "$3E8";
  ReadParameters(texts, kHopalong, params);
  // "1,5" keeps the digit before the comma. "-1.5x" leaves 15: the digits read so far, with
  // neither the sign nor the decimal point applied. "abc" has no digits and leaves 0.
  EXPECT_EQ(params.ParamA, 1.0_x);
  EXPECT_EQ(params.ParamB, 15.0_x);
  EXPECT_EQ(params.ParamC, 0.0_x);
  EXPECT_EQ(params.ParamD, 0.25_x);
  // The dollar sign marks hexadecimal: 3 * 256 + 14 * 16 + 8 = 1000.
  EXPECT_EQ(params.ParamN, 1000);
  // Stored as the 6-byte real, so the test compares the rounded value.
  texts.m = "0.1";
  ReadParameters(texts, kHopalong, params);
  EXPECT_EQ(params.ParamM, Extended(Real6(0.1_x)));
  // Extended keeps more digits of 0.1 than the 6-byte real does, so the stored value must differ
  // from the unrounded one.
  EXPECT_NE(params.ParamM, 0.1_x);
}

TEST(ReadParametersTest, FieldsTheTypeDoesNotReadKeepTheirValues) {
  ParameterSet params;
  params.ColorScheme = 3;
  params.ParamA = Real6(7.0_x);
  params.ParamB = Real6(8.0_x);
  params.ParamN = 42;
  EditTexts texts;
  // Unreadable texts in boxes that CircleSquare does not read must neither cause a warning nor
  // touch the old values.
  texts.a = "x";
  texts.n = "x";
  texts.m = "2.5";
  const ReadOutcome outcome = ReadParameters(texts, kCircleSquare, params);
  EXPECT_TRUE(outcome.accepted);
  EXPECT_EQ(params.PictureType, kCircleSquare);
  EXPECT_EQ(params.ColorScheme, 3);
  EXPECT_EQ(params.ParamA, 7.0_x);
  EXPECT_EQ(params.ParamB, 8.0_x);
  EXPECT_EQ(params.ParamM, 2.5_x);
  EXPECT_EQ(params.ParamN, 42);
}

TEST(ReadParametersTest, TypesOutsideTheListReadNothing) {
  const EditTexts garbage{"x", "x", "x", "x", "x", "x"};
  // The valid types are 0 to 8, so these are the neighbours on both sides and the lowest 32-bit
  // number.
  for (std::int32_t type : {-1, 9, INT32_MIN}) {
    ParameterSet params;
    params.ParamM = Real6(5.0_x);
    params.ParamN = 9;
    const ReadOutcome outcome = ReadParameters(garbage, type, params);
    EXPECT_TRUE(outcome.accepted) << type;
    EXPECT_EQ(outcome.warning, "");
    // The type is stored even though no field is read for it, and the outcome still counts as
    // accepted.
    EXPECT_EQ(params.PictureType, type);
    EXPECT_EQ(params.ParamM, 5.0_x);
    EXPECT_EQ(params.ParamN, 9);
  }
}

// One reading that overflows, with the state it must leave behind; the set is compared after the
// exception has been caught.
struct OverflowCase {
  std::int32_t type;
  EditTexts texts;
  // The fields after the error: new values before the overflowing one, 0 or the old value in it,
  // the old values after it.
  Extended a, b, c, d, m;
  std::int32_t n;
};

// The 6-byte store raises the error in the middle of the reading, so no warning is produced.
TEST(ReadParametersTest, OverflowStopsTheReadingWhereItHappens) {
  const std::string forty_digits(40, '9');
  // The limit lies between 1.7014118346e38, accepted above, and 1.7014118347e38 here. In the
  // epicycloid case a becomes 2, b is cleared to 0 before its text overflows, and c, d, M and N
  // still hold -1. The Koch snowflake skips b, so its "x" is harmless and b stays -1.
  const OverflowCase cases[] = {
      // M is cleared before its text is converted.
      {kHopalong, {"2", "3", "4", "5", "1e40", "x"}, 2, 3, 4, 5, 0, -1},
      // a to d are not cleared for Hopalong: they keep the values they had.
      {kHopalong, {"1e39", "3", "4", "5", "x", "x"}, -1, -1, -1, -1, -1, -1},
      {kHopalong, {"2", "3", "4", "1e39", "x", "x"}, 2, 3, 4, -1, -1, -1},
      // A partial value left by a refused text overflows all the same.
      {kHopalong, {"2", forty_digits + "x", "4", "5", "6", "7"}, 2, -1, -1, -1, -1, -1},
      {kEpicycloid, {"2", "-1e99999", "x", "x", "x", "x"}, 2, 0, -1, -1, -1, -1},
      {kKochSnowflake, {"6", "x", "1.7014118347e38", "x", "x", "x"}, 6, -1, 0, -1, -1, -1},
  };
  for (const OverflowCase& c : cases) {
    ParameterSet params;
    // No text stores -1, so a field that still holds it afterwards was not written.
    params.ParamA = params.ParamB = params.ParamC = params.ParamD = params.ParamM = Real6(-1.0_x);
    params.ParamN = -1;
    try {
      ReadParameters(c.texts, c.type, params);
      // Reached when ReadParameters returns normally, which would otherwise let the case pass
      // without its error checks.
      ADD_FAILURE() << "no overflow for type " << c.type;
    } catch (const RunError& error) {
      EXPECT_EQ(error.kind(), RunError::Kind::kOverflow);
      EXPECT_STREQ(error.what(), "Floating point overflow");
    }
    // The type is stored before the fields are read, so it is set even when the first field
    // overflows.
    EXPECT_EQ(params.PictureType, c.type);
    EXPECT_EQ(params.ParamA, c.a) << "type " << c.type;
    EXPECT_EQ(params.ParamB, c.b) << "type " << c.type;
    EXPECT_EQ(params.ParamC, c.c) << "type " << c.type;
    EXPECT_EQ(params.ParamD, c.d) << "type " << c.type;
    EXPECT_EQ(params.ParamM, c.m) << "type " << c.type;
    EXPECT_EQ(params.ParamN, c.n) << "type " << c.type;
  }
}

}  // namespace
}  // namespace curvarium
