// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "files/picture_source.h"
#include "files/png_file.h"
#include "files/svg_recorder.h"

namespace curvarium {
namespace {

const std::string kRecord =
    "curvarium-record/1 type=epicycloid scheme=inorder a=\"42\" b=\"13\" c=\"2\" d=\"7\" "
    "M=\"1.0\" N=\"113\" start-seed=0 pen=400,401";
const std::string kLogLine =
    "(6, 13.000000, 12.000000,  2.000000, 21.000000,  0.000001,      13,1),";

TEST(FindParametersTest, TakesTheLastLineThatHoldsMoreThanBlanks) {
  const PictureRecord record = ReadRecordLine(kRecord);
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"the line alone", kRecord},
      {"with its line end", kRecord + "\n"},
      {"selected in a terminal", "  " + kRecord + " \r\n\n  \t\n"},
      {"after other lines", "# drawn on Tuesday\n" + kLogLine + "\r\n" + kRecord + "\n"},
  };
  for (const auto& c : cases) {
    const std::optional<FoundParameters> found = FindParameters(c.text);
    ASSERT_TRUE(found) << c.name;
    EXPECT_TRUE(found->exact) << c.name;
    EXPECT_EQ(found->record, record) << c.name;
  }
}

// A log line gives the type, the scheme and the texts, but nothing to replay.
TEST(FindParametersTest, ExamplesLogLineGivesTheTextsOnly) {
  const std::optional<FoundParameters> found = FindParameters(kRecord + "\n" + kLogLine + "\r\n");
  ASSERT_TRUE(found);
  EXPECT_FALSE(found->exact);
  ASSERT_EQ(found->record.generations.size(), 1u);
  const GenerationRecord& generation = found->record.generations[0];
  EXPECT_EQ(generation.picture_type, 6);
  EXPECT_EQ(generation.color_scheme, 1);
  EXPECT_EQ(generation.texts,
            (EditTexts{"13.000000", "12.000000", "2.000000", "21.000000", "0.000001", "13"}));
}

TEST(FindParametersTest, OtherTextsHoldNoParameters) {
  const std::string texts[] = {
      "", " \n\t\r\n", "hello", kRecord + "\nhello", "(6, 13.000000,0),", std::string("\0\0\0", 3)};
  for (const std::string& text : texts) {
    EXPECT_FALSE(FindParameters(text).has_value()) << text;
  }
  // A record that cannot be read says why.
  EXPECT_THROW(FindParameters("curvarium-record/2 type=epicycloid"), SourceError);
  EXPECT_THROW(FindParameters(kRecord.substr(0, 60)), SourceError);
}

// Pictures that Curvarium writes carry the record; a PNG of an older kind carries only the
// examples-log line.
TEST(FindParametersTest, PicturesGiveTheirRecordOrTheirLogLine) {
  const PictureRecord record = ReadRecordLine(kRecord);
  const RgbImage image(401, 401);
  const std::string png =
      EncodePng(image, {{kPngTextKey, kLogLine}, {kPngRecordKey, WriteRecordLine(record)}});
  ProgramState state;
  SvgRecorder recorder(state);
  // The record's quotes are escaped in the SVG.
  const std::string svg = recorder.Document(kLogLine, WriteRecordLine(record));

  for (const std::string& picture : {png, svg}) {
    const std::optional<FoundParameters> found = FindParameters(picture);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->exact);
    EXPECT_EQ(found->record, record);
  }

  const std::optional<FoundParameters> logged =
      FindParameters(EncodePng(image, {{kPngTextKey, kLogLine}}));
  ASSERT_TRUE(logged);
  EXPECT_FALSE(logged->exact);
  EXPECT_EQ(logged->record.generations.at(0).picture_type, 6);

  EXPECT_FALSE(FindParameters(EncodePng(image, {})).has_value());
  EXPECT_FALSE(FindParameters(recorder.Document(kLogLine)).has_value());
  EXPECT_THROW(FindParameters(png.substr(0, 100)), SourceError);
  EXPECT_THROW(FindParameters(EncodePng(image, {{kPngRecordKey, "curvarium-record/1 type="}})),
               SourceError);
}

// The window draws what it fills in as the renderer draws it: a logged line whose type or scheme
// the lists do not hold is refused with the renderer's reason.
TEST(FindParametersTest, LogLineOutsideTheListsIsRefused) {
  const std::pair<std::string, std::string> cases[] = {
      {"(9, 13.000000, 12.000000,  2.000000, 21.000000,  0.000001,      13,1),",
       "picture type 9 is not one of 0 to 8"},
      {"(6, 13.000000, 12.000000,  2.000000, 21.000000,  0.000001,      13,99),",
       "colour scheme 99 is not one of 0 to 6"},
  };
  for (const auto& [line, reason] : cases) {
    try {
      FindParameters(line + "\r\n");
      ADD_FAILURE() << line;
    } catch (const SourceError& error) {
      EXPECT_EQ(error.what(), reason);
    }
  }
}

}  // namespace
}  // namespace curvarium
