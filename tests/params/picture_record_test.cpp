// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/picture_record.h"

#include <gtest/gtest.h>

#include <string>

namespace curvarium {
namespace {

// Checks that a picture record and its one-line text form turn into each other without loss, and
// that the reader says what is wrong with a malformed line. Tests build records from generations
// made here, where the arguments after the texts default to seed 0, pen 400,401 and no reseeds.
// WriteRecordLine and ReadRecordLine then run against each other or against literal lines.
// Refusals arrive as RecordError, whose message the tests compare.
GenerationRecord Generation(std::int32_t type, std::int32_t scheme, EditTexts texts,
                            std::uint32_t start_seed = 0, std::int64_t pen_x = 400,
                            std::int64_t pen_y = 401, std::vector<std::uint32_t> reseeds = {}) {
  return {type, scheme, std::move(texts), start_seed, pen_x, pen_y, std::move(reseeds)};
}

std::string EveryByte() {
  std::string bytes;
  // The counter is an int because a char could not reach 256 to end the loop.
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

// `text` with its first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // `from` must occur in `text`: otherwise find gives npos and replace throws std::out_of_range.
  return text.replace(text.find(from), from.size(), to);
}

// The message of the refusal of `line`, "" when it is read.
std::string ReadError(const std::string& line) {
  // Just RecordError is turned into a message; another exception type would escape and fail the
  // calling test.
  try {
    ReadRecordLine(line);
  } catch (const RecordError& error) {
    return error.what();
  }
  return "";
}

bool PrintableWithoutSingleQuote(const std::string& line) {
  for (const char c : line) {
    // Where char is signed, bytes above 127 are negative and fail the first comparison; where it
    // is unsigned, they fail the second.
    if (c < 0x20 || c > 0x7E || c == '\'') return false;
  }
  return true;
}

TEST(PictureRecordTest, OneGenerationReadsAsAPersonWouldWriteIt) {
  // Type 4 and scheme 1 come out as names, and the empty reseed list leaves no reseeds key in the
  // line.
  const PictureRecord record{{Generation(4, 1, {"42", "13", "2", "7", "1.0", "113"})}};
  const std::string line =
      "curvarium-record/1 type=epicycloid scheme=inorder a=\"42\" b=\"13\" c=\"2\" d=\"7\" "
      "M=\"1.0\" N=\"113\" start-seed=0 pen=400,401";
  EXPECT_EQ(WriteRecordLine(record), line);
  EXPECT_EQ(ReadRecordLine(line), record);
}

TEST(PictureRecordTest, EveryRecordSurvivesWritingAndReadingAsOnePrintableLine) {
  // The second record holds the largest 32-bit seed and 2147483637, the highest pen coordinate:
  // the refusal cases below show 2147483638 being turned down.
  const PictureRecord records[] = {
      // Blanks, signs, hexadecimal and long decimals stay exactly as typed.
      {{Generation(0, 0, {" -1.23456789", "0.000000449", "3 ", "", "1e-7", "$186A0"})}},
      {{Generation(8, 2, {}, 4294967295u, -10, 2147483637, {86399999})}},
      // Quotes, backslashes, single quotes, line ends and bytes above 127 in the texts.
      {{Generation(7, 6,
                   {"\"", "\\", "'", "\r\n", EveryByte(), std::string(kMaxBoxTextLength, '9')})}},
      // A pile of three, the middle one reseeded twice.
      {{Generation(2, 0, {}), Generation(3, 5, {"1", "", "", "", "", "80000"}, 7, 0, 0, {1, 2}),
        Generation(5, 1, {"47", "23", "0.7", "6", "x", "147"}, 12, -2147483658, 5)}},
  };
  for (const PictureRecord& record : records) {
    const std::string line = WriteRecordLine(record);
    EXPECT_TRUE(PrintableWithoutSingleQuote(line)) << line;
    EXPECT_EQ(ReadRecordLine(line), record) << line;
  }
  // A double quote or backslash gets a backslash before it, while a single quote and the line-end
  // bytes become hexadecimal escapes.
  EXPECT_NE(WriteRecordLine(records[2]).find(R"(a="\"" b="\\" c="\x27" d="\x0d\x0a")"),
            std::string::npos);
}

TEST(PictureRecordTest, ReadingAcceptsAnyKeyOrderIndexNamesExtraBlanksAndOneLineEnd) {
  const PictureRecord expected{
      {Generation(3, 5, {"1", "1.0", "1.0", "1.0", "1.0", "80000"}, 9, 1, 2, {5}),
       Generation(2, 0, {"", "", "", "", "", "20"}, 3, 4, 5)}};
  // Both lines describe the same two generations. The first mixes numbers with a name in another
  // letter case and ends in a blank and \r\n; the second uses names and escapes, \x31 being "1"
  // and \x32\x30 being "20".
  for (const std::string line : {
           "curvarium-record/1 reseeds=5 pen=1,2 start-seed=9 N=\"80000\" M=\"1.0\" d=\"1.0\" "
           "c=\"1.0\" b=\"1.0\" a=\"1\" scheme=5 type=3  ;  type=2 scheme=Groups a=\"\" b=\"\" "
           "c=\"\" d=\"\" M=\"\" N=\"20\" start-seed=3 pen=4,5 \r\n",
           "curvarium-record/1 type=graphtals scheme=green a=\"\\x31\" b=\"1.0\" c=\"1.0\" "
           "d=\"1.0\" M=\"1.0\" N=\"80000\" start-seed=9 pen=1,2 reseeds=5 ; type=mandelbrot "
           "scheme=groups a=\"\" b=\"\" c=\"\" d=\"\" M=\"\" N=\"\\x32\\x30\" start-seed=3 "
           "pen=4,5\n",
       }) {
    EXPECT_EQ(ReadRecordLine(line), expected) << line;
  }
}

TEST(PictureRecordTest, MalformedRecordsAreRefusedSayingWhatIsWrong) {
  const std::string good =
      "curvarium-record/1 type=hopalong scheme=groups a=\"1\" b=\"1\" c=\"1\" d=\"1\" M=\"1\" "
      "N=\"100\" start-seed=0 pen=0,0";
  // The cases below are mostly edits of this line, so they prove nothing unless it is read without
  // error; the assertion stops the test here.
  ASSERT_EQ(ReadError(good), "");
  // Columns count from 1: a blank appended to `good` sits at size + 1, so what follows it starts
  // at size + 2.
  const std::string end_column = std::to_string(good.size() + 2);
  // The eight characters cut off are " pen=0,0".
  const std::string without_pen = good.substr(0, good.size() - 8);
  struct Case {
    std::string line;
    std::string error;  // a part of the message
  };
  // Cutting 19 characters from `good` drops the header "curvarium-record/1 " and leaves a bare
  // generation to join after a semicolon. Numeric cases sit one step past a limit: 4294967296 no
  // longer fits 32 bits.
  const Case cases[] = {
      {"", "not a Curvarium record"},
      {"(0,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,    2000,0),",
       "not a Curvarium record"},
      {Replaced(good, "/1", "/2"), "record version 2 is not known"},
      {Replaced(good, "/1", "/"), "malformed record: version"},
      {Replaced(good, "/1", "/1x"), "malformed record: version"},
      {"curvarium-record/1", "generation 1 has no 'type'"},
      {without_pen, "generation 1 has no 'pen'"},
      {good + " ; " + without_pen.substr(19), "generation 2 has no 'pen'"},
      {good + " ;", "nothing after ';'"},
      {good + " ; ; " + good.substr(19), "generation 2 is empty"},
      {"curvarium-record/1 ; " + good.substr(19), "generation 1 is empty"},
      {good + " colour=red", "unknown key 'colour' at column " + end_column},
      {Replaced(good, "M=", "m="), "unknown key 'm'"},
      {good + " type=corners", "'type' given twice"},
      {good + " oops", "expected key=value, found 'oops'"},
      {Replaced(good, "hopalong", "spiral"), "unknown picture type 'spiral'"},
      {Replaced(good, "hopalong", "9"), "unknown picture type '9'"},
      {Replaced(good, "groups", "purple"), "unknown colour scheme 'purple'"},
      {good + " reseeds=", "reseeds needs a whole number"},
      {good + " reseeds=1,,2", "reseeds needs a whole number"},
      {good + " reseeds=4294967296", "reseeds needs a whole number"},
      {Replaced(good, "seed=0", "seed=-1"), "start-seed needs a whole number"},
      {Replaced(good, "pen=0,0", "pen=0"), "pen needs x,y"},
      {Replaced(good, "pen=0,0", "pen=0,2147483638"), "bad pen coordinate '2147483638'"},
      {Replaced(good, "pen=0,0", "pen=+1,0"), "bad pen coordinate '+1'"},
      {Replaced(good, "a=\"1\"", "a=1"), "the text of a must be in double quotes"},
      {"curvarium-record/1 type=hopalong a=\"1", "the text of a is not closed"},
      {Replaced(good, "a=\"1\"", "a=\"1\"x"), "unexpected 'x' after the value of a"},
      {Replaced(good, "a=\"1\"", "a=\"\\q\""), "bad escape '\\q'"},
      {Replaced(good, "a=\"1\"", "a=\"\\x4\""), "bad escape '\\x4\"'"},
      {Replaced(good, "a=\"1\"", "a=\"" + std::string(kMaxBoxTextLength + 1, '1') + "\""),
       "the text of a is longer than 32767 characters"},
      {good + " \t", "byte 0x09 (not printable ASCII) at column " + end_column},
      {good + std::string(1, '\0'), "NUL byte"},
      {good + "\n\n", "line end inside the record"},
      {good + " \xC3\xA9", "byte 0xC3"},
      {Replaced(good, "a=\"1\"", "a=\"it's\""), "single quote"},
      {good + std::string(kMaxRecordLineLength, ' '), "longer than 4194304 bytes"},
  };
  for (const Case& c : cases) {
    const std::string error = ReadError(c.line);
    // A line that is accepted gives an empty message, which contains none of the expected parts,
    // so wrongly accepting a line fails too.
    EXPECT_NE(error.find(c.error), std::string::npos)
        << c.line.substr(0, 200) << "\n  gave: " << error;
  }
}

TEST(PictureRecordTest, BoundsOnGenerationsAndReseedsHoldForReadingAndWriting) {
  PictureRecord pile;
  // Fills the pile exactly to the limit, so the one generation added afterwards is what tips it
  // over.
  pile.generations.assign(kMaxRecordGenerations, Generation(1, 3, {}));
  const std::string longest = WriteRecordLine(pile);
  EXPECT_EQ(ReadRecordLine(longest).generations.size(), kMaxRecordGenerations);
  pile.generations.push_back(Generation(1, 3, {}));
  EXPECT_THROW(WriteRecordLine(pile), RecordError);
  // The added generation lacks its other keys, yet the message is about the count, so the limit is
  // tested before missing keys are reported.
  EXPECT_EQ(ReadError(longest + " ; type=circlesquare"), "record of more than 10000 generations");

  PictureRecord reseeded{{Generation(8, 0, {}, 0, 0, 0, std::vector<std::uint32_t>(16, 1))}};
  const std::string line = WriteRecordLine(reseeded);
  EXPECT_EQ(ReadRecordLine(line), reseeded);
  // The writer puts reseeds last, so appending ",1" to the line adds a seventeenth value to the
  // list.
  EXPECT_NE(ReadError(line + ",1").find("more than 16 reseeds"), std::string::npos);
  reseeded.generations[0].reseeds.push_back(1);
  EXPECT_THROW(WriteRecordLine(reseeded), RecordError);

  // Even six of the longest texts, every byte escaped, fit in one line.
  const std::string widest(kMaxBoxTextLength, '\xff');
  // Four characters per escaped byte make 6 * 32767 * 4 = 786408 characters of text, well below
  // the limit of 4194304 bytes.
  const PictureRecord widest_texts{
      {Generation(0, 0, {widest, widest, widest, widest, widest, widest})}};
  EXPECT_EQ(ReadRecordLine(WriteRecordLine(widest_texts)), widest_texts);

  // What the window cannot show is not written either.
  EXPECT_THROW(WriteRecordLine(PictureRecord{}), RecordError);
  // Type numbers run from 0 to 8, so 9 is the first one past the end.
  EXPECT_THROW(WriteRecordLine({{Generation(9, 0, {})}}), RecordError);
  EXPECT_THROW(WriteRecordLine({{Generation(0, -1, {})}}), RecordError);
  EXPECT_THROW(WriteRecordLine({{Generation(0, 0, {std::string(kMaxBoxTextLength + 1, '1')})}}),
               RecordError);
}

}  // namespace
}  // namespace curvarium
