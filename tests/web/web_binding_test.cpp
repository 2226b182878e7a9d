// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/web_binding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/picture_document.h"
#include "generators/driver.h"
#include "params/picture_record.h"

namespace curvarium {
namespace {

constexpr int kDrawn = 0;
constexpr int kRefused = 1;
constexpr int kGeneratorError = 3;
constexpr int kRecordError = 4;
constexpr std::size_t kAreaBytes = 401 * 401 * 4;

std::vector<std::uint8_t> AreaRgba() {
  const std::uint8_t* rgba = cv_rgba();
  return {rgba, rgba + kAreaBytes};
}

// The same pile drawn by the renderer's way of drawing a record, as RGBA.
std::vector<std::uint8_t> ReplayedRgba(const std::string& record_line) {
  PictureDocument document;
  document.Draw(ReplaySteps(ReadRecordLine(record_line)), PileStop::kAtRefusal);
  const std::vector<std::uint8_t> rgb = document.RgbBytes();
  std::vector<std::uint8_t> rgba;
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
  }
  return rgba;
}

int Replay(const std::string& line) {
  return cv_replay(line.data(), line.size());
}

int Open(const std::string& bytes) {
  return cv_open(bytes.data(), bytes.size());
}

TEST(WebBindingTest, PileDrawnFromTheControlsIsWhatItsRecordDrawsAgain) {
  cv_clear();
  ASSERT_EQ(cv_generate(kCorners, kSchemeGroups, "13", "12", "", "", "", "13"), kDrawn);
  ASSERT_EQ(
      cv_generate(kHopalong, kSchemeRandom, "-1.23456789", "0.000000449", "3", "1.0", "20", "5000"),
      kDrawn);
  ASSERT_EQ(cv_generate(kDragonCurve, kSchemeRandom, "", "", "", "", "", "$2710"), kDrawn);
  EXPECT_STREQ(cv_message(), "");
  const std::string record = cv_record();
  EXPECT_EQ(ReadRecordLine(record).generations.size(), 3u);
  EXPECT_EQ(AreaRgba(), ReplayedRgba(record));

  cv_clear();
  EXPECT_STREQ(cv_record(), "");
  ASSERT_EQ(Replay(record), kDrawn);
  EXPECT_EQ(AreaRgba(), ReplayedRgba(record));
  EXPECT_EQ(cv_record(), record);
  // The controls show the pile's last generation.
  EXPECT_STREQ(cv_shown(), "8\t2\t\t\t\t\t\t$2710");
}

// The error is what the page shows, as the renderer prints it, and the pile goes on over it.
TEST(WebBindingTest, ArithmeticErrorKeepsItsPictureAndThePileGoesOn) {
  cv_clear();
  ASSERT_EQ(cv_generate(kHopalong, kSchemeGroups, "0.0001", "0", "4000000", "1", "1000000", "1000"),
            kGeneratorError);
  EXPECT_STRNE(cv_message(), "");
  ASSERT_EQ(cv_generate(kCorners, kSchemeGroups, "13", "12", "", "", "", "13"), kDrawn);
  const std::string record = cv_record();
  EXPECT_EQ(ReadRecordLine(record).generations.size(), 2u);

  cv_clear();
  EXPECT_EQ(Replay(record), kGeneratorError);
  EXPECT_STRNE(cv_message(), "");
  EXPECT_EQ(cv_record(), record);
  EXPECT_EQ(AreaRgba(), ReplayedRgba(record));
}

TEST(WebBindingTest, RefusedTextGivesTheWarningAndLeavesThePile) {
  cv_clear();
  ASSERT_EQ(cv_generate(kCorners, kSchemeGroups, "13", "12", "", "", "", "13"), kDrawn);
  const std::string record = cv_record();
  const std::vector<std::uint8_t> before = AreaRgba();
  EXPECT_EQ(cv_generate(kHopalong, kSchemeGroups, "1.0", "1.0", "1.0", "1.0", "0", "99"), kRefused);
  EXPECT_STREQ(cv_message(),
               "Error in parameter \"M\" at position: 0\n\"M\" must be positive real number\n\n"
               "Error in parameter \"N\" at position: 0\n\"N\" must be integer from 100 to "
               "1000000\n\nPlease be sure and try again...");
  EXPECT_EQ(cv_record(), record);
  EXPECT_EQ(AreaRgba(), before);
}

TEST(WebBindingTest, UnreadableRecordsAndFilesAreReportedWithoutDrawing) {
  struct Case {
    std::string bytes;
    bool as_record;
  };
  const Case cases[] = {
      {"curvarium-record/1 type=nosuchtype", true},
      {"curvarium-record/9 type=hopalong", true},
      {"", true},
      {"\x89PNG\r\n\x1a\n broken", false},
      {"just some words", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    cv_clear();
    const std::vector<std::uint8_t> empty = AreaRgba();
    EXPECT_EQ(c.as_record ? Replay(c.bytes) : Open(c.bytes), kRecordError);
    EXPECT_STRNE(cv_message(), "");
    EXPECT_STREQ(cv_record(), "");
    EXPECT_EQ(AreaRgba(), empty);
  }
}

TEST(WebBindingTest, PngAndSvgCarryThePileAndOpenAgain) {
  cv_clear();
  ASSERT_EQ(cv_generate(kEpicycloid, kSchemeInOrder, "42", "13", "2", "7", "1.0", "113"), kDrawn);
  ASSERT_EQ(cv_generate(kDragonCurve, kSchemeRandom, "", "", "", "", "", "$2710"), kDrawn);
  const std::string record = cv_record();
  const std::vector<std::uint8_t> drawn = AreaRgba();
  for (int format : {0, 1}) {
    SCOPED_TRACE(format);
    const char* bytes = cv_file(format);
    ASSERT_NE(bytes, nullptr);
    const std::string file(bytes, cv_file_size());
    cv_clear();
    ASSERT_EQ(Open(file), kDrawn);
    EXPECT_EQ(cv_record(), record);
    EXPECT_EQ(AreaRgba(), drawn);
  }
}

TEST(WebBindingTest, ExamplesLineFillsTheControlsAndDrawsOnAClearedArea) {
  cv_clear();
  ASSERT_EQ(cv_generate(kCorners, kSchemeGroups, "13", "12", "", "", "", "13"), kDrawn);
  ASSERT_EQ(Open("(6, 13.000000, 12.000000,  2.000000, 21.000000,  0.000001,      13,1),\n"),
            kDrawn);
  EXPECT_EQ(ReadRecordLine(cv_record()).generations.size(), 1u);
  EXPECT_STREQ(cv_shown(), "6\t1\t13.000000\t12.000000\t2.000000\t21.000000\t0.000001\t13");
}

TEST(WebBindingTest, RecommendedSetsAndNudgesAsInTheWindow) {
  const std::string row = cv_recommended_row(1);
  EXPECT_EQ(row.substr(0, 2), "0\t");
  EXPECT_STREQ(cv_recommended_row(0), "");
  EXPECT_STREQ(cv_recommended_row(39), "");
  EXPECT_EQ(std::string(cv_pick_recommended(kDragonCurve)).substr(0, 2), "8\t");
  EXPECT_STREQ(cv_pick_recommended(99), "");

  EXPECT_STREQ(cv_nudge("1.95", 1, kHopalong, 0), "1.96");
  EXPECT_STREQ(cv_nudge("2000", -1, kHopalong, 5), "1999");
  EXPECT_STREQ(cv_nudge(" 19.00", 1, kHopalong, 5), " 20.00");
  EXPECT_EQ(cv_nudge("abc", 1, kHopalong, 0), nullptr);
  EXPECT_EQ(cv_nudge("1.0", 1, kHopalong, 6), nullptr);
}

TEST(WebBindingTest, PanelsSpellTheBoxesOfEachType) {
  EXPECT_STREQ(cv_panel(kHopalong), "SSSHSS-");
  EXPECT_STREQ(cv_panel(kCircleSquare), "HHHHSH-");
  EXPECT_STREQ(cv_panel(kGraphtals), "SXXXXSA");
  EXPECT_STREQ(cv_panel(kDragonCurve), "HHHHHSA");
  EXPECT_STREQ(cv_panel(-1), "");
  EXPECT_STREQ(cv_panel(kPictureTypeCount), "");
}

}  // namespace
}  // namespace curvarium
