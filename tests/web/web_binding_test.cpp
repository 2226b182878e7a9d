// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/web_binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/picture_document.h"
#include "files/png_file.h"
#include "generators/driver.h"
#include "params/picture_record.h"
#include "params/view.h"
#include "params/view_moves.h"

namespace curvarium {
namespace {

constexpr int kDrawn = 0;
constexpr int kRefused = 1;
constexpr int kGeneratorError = 3;
constexpr int kRecordError = 4;

std::vector<std::uint8_t> AreaRgba() {
  const std::uint8_t* rgba = cv_rgba();
  return {rgba, rgba + static_cast<std::size_t>(cv_width()) * cv_height() * 4};
}

// The same pile drawn by the renderer's way of drawing a record, as RGBA.
std::vector<std::uint8_t> ReplayedRgba(const std::string& record_line) {
  PictureDocument document;
  const PictureRecord record = ReadRecordLine(record_line);
  document.SetView(record.view);
  // Stopping only at a refusal lets a pile with an arithmetic error in it draw to its end, as the
  // binding does.
  document.Draw(ReplaySteps(record), PileStop::kAtRefusal);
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

// The length goes along because image bytes may contain zeros, at which a C string would end.
int Open(const std::string& bytes) {
  return cv_open(bytes.data(), bytes.size());
}

// Unlike cv_replay, which reports an empty line as a record error, cv_show_record takes it as an
// empty pile without a view.
int ShowRecord(const std::string& line) {
  return cv_show_record(line.data(), line.size());
}

// Corners a=13 b=12 N=13 alone on the area, seen whole.
std::string DrawCorners() {
  EXPECT_EQ(ShowRecord(""), kDrawn);
  EXPECT_EQ(cv_generate(kCorners, kSchemeGroups, "13", "12", "", "", "", "13"), kDrawn);
  return cv_record();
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
  EXPECT_STREQ(cv_shown(), R"([8,2,"","","","","","$2710"])");
}

// A record's texts may hold any byte, separators and quotes too: the choices keep them all.
TEST(WebBindingTest, ShownChoicesKeepEveryByteOfTheTexts) {
  cv_clear();
  ASSERT_EQ(cv_generate(kDragonCurve, kSchemeGroups, "a\tb", "\"q\"", "back\\slash", "\xe9",
                        "\x1f,", "$2710"),
            kDrawn);
  const std::string record = cv_record();
  cv_clear();
  ASSERT_EQ(Replay(record), kDrawn);
  EXPECT_STREQ(cv_shown(),
               R"([8,0,"a\u0009b","\u0022q\u0022","back\u005cslash","\u00e9","\u001f,","$2710"])");
}

// The error is what the page shows, as the renderer prints it, and the pile goes on over it.
TEST(WebBindingTest, ArithmeticErrorKeepsItsPictureAndThePileGoesOn) {
  cv_clear();
  ASSERT_EQ(cv_generate(kHopalong, kSchemeGroups, "0.0001", "0", "4000000", "1", "1000000", "1000"),
            kGeneratorError);
  EXPECT_STRNE(cv_message(), "");
  ASSERT_EQ(cv_generate(kCorners, kSchemeGroups, "13", "12", "", "", "", "13"), kDrawn);
  const std::string record = cv_record();
  // The generation that failed counts too: it left a picture, and a replay has to go through the
  // same error.
  EXPECT_EQ(ReadRecordLine(record).generations.size(), 2u);

  cv_clear();
  // The error is reported for the whole replay although the generation after it draws without one.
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
  // M and N are both wrong, and one message must name both rather than stop at the first.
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
  // The broken image has the full eight-byte PNG signature and no chunks after it, so it can be
  // recognised as a PNG but not read.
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

TEST(WebBindingTest, PngSvgAndPlotterSvgCarryThePileAndOpenAgain) {
  cv_clear();
  ASSERT_EQ(cv_generate(kEpicycloid, kSchemeInOrder, "42", "13", "2", "7", "1.0", "113"), kDrawn);
  ASSERT_EQ(cv_generate(kDragonCurve, kSchemeRandom, "", "", "", "", "", "$2710"), kDrawn);
  const std::string record = cv_record();
  const std::vector<std::uint8_t> drawn = AreaRgba();
  for (int format : {0, 1, 2}) {
    SCOPED_TRACE(format);
    const char* bytes = cv_file(format);
    ASSERT_NE(bytes, nullptr);
    const std::string file(bytes, cv_file_size());
    EXPECT_EQ(format == 2, file.find("inkscape:groupmode=\"layer\"") != std::string::npos);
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
  EXPECT_STREQ(cv_shown(),
               R"([6,1,"13.000000","12.000000","2.000000","21.000000","0.000001","13"])");
}

TEST(WebBindingTest, RecommendedSetsAndNudgesAsInTheWindow) {
  const std::string row = cv_recommended_row(1);
  EXPECT_EQ(row.substr(0, 3), "[0,");
  EXPECT_STREQ(cv_recommended_row(0), "");
  EXPECT_STREQ(cv_recommended_row(39), "");
  EXPECT_EQ(std::string(cv_pick_recommended(kDragonCurve)).substr(0, 3), "[8,");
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

TEST(WebBindingTest, TheWindowsMovesSetTheViewThatTheRecordKeeps) {
  const std::string whole_record = DrawCorners();
  const std::vector<std::uint8_t> whole = AreaRgba();
  EXPECT_STREQ(cv_view(), "");
  struct Move {
    const char* name;
    std::function<int()> move;
    const char* view;
    const char* size = "401x401";
  };
  const Move moves[] = {
      {"frame", [] { return cv_zoom_to_frame(220, 160, 120, 100); }, "120:80:220:180"},
      {"wheel", [] { return cv_zoom_by_wheel(0, 0, 2); }, "0:0:256.64:256.64"},
      {"pan", [] { return cv_pan(30, -10); }, "-30:10:371:411"},
      {"zoom out", [] { return cv_zoom_out(); }, "-200:-200:602:602"},
      {"rectangle", [] { return cv_set_view("10:20:30:40"); }, "10:20:30:40"},
      {"a poster's view", [] { return cv_set_view("10:20:30:40:4010x4010"); }, "10:20:30:40",
       "4010x4010"},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.name);
    ASSERT_EQ(cv_set_view(""), kDrawn);
    ASSERT_EQ(move.move(), kDrawn);
    EXPECT_STREQ(cv_message(), "");
    EXPECT_STREQ(cv_view(), move.view);
    const std::string record = cv_record();
    EXPECT_EQ(ReadRecordLine(record).view,
              ParseViewText(std::string(move.view) + ':' + std::string(move.size)));
    EXPECT_EQ(AreaRgba(), ReplayedRgba(record));
    EXPECT_NE(AreaRgba(), whole);
  }
  // A move starts from the view shown.
  const PlaneView shown = *ReadView(*ReadRecordLine(cv_record()).view).view;
  ASSERT_EQ(cv_zoom_to_frame(5, 5, 50, 50), kDrawn);
  EXPECT_EQ(cv_view(), RectangleText(ZoomedToPixels(shown, 5, 5, 50, 50)));

  ASSERT_EQ(cv_set_view(""), kDrawn);
  EXPECT_STREQ(cv_view(), "");
  EXPECT_EQ(cv_record(), whole_record);
  EXPECT_EQ(AreaRgba(), whole);
}

TEST(WebBindingTest, RefusedViewsSayWhyAndChangeNothing) {
  DrawCorners();
  const char* const kDeep = "100:100:100.00000000000001:100.00000000000001";
  ASSERT_EQ(cv_set_view(kDeep), kDrawn);
  const std::string view = cv_view();
  const std::string record = cv_record();
  const std::vector<std::uint8_t> shown = AreaRgba();
  struct Case {
    const char* name;
    std::function<int()> move;
    std::string message;
  };
  const Case cases[] = {
      {"zero width", [] { return cv_set_view("1:1:1:2"); },
       "view: the rectangle must have a positive width and height (X0 < X1, Y0 < Y1)"},
      {"not a number", [] { return cv_set_view("a:0:1:1"); }, "view: 'a' is not a number"},
      {"three parts", [] { return cv_set_view("1:2:3"); }, "view: '1:2:3' is not X0:Y0:X1:Y1"},
      {"ten thousand wheel notches", [] { return cv_zoom_by_wheel(200, 200, 10000); },
       "view: too deep a zoom: neighbouring pixels fall on the same point, beyond what the "
       "80-bit arithmetic resolves"},
      {"a wheel beyond any count", [] { return cv_zoom_by_wheel(0, 0, 2147483647); },
       "view: too deep a zoom: neighbouring pixels fall on the same point, beyond what the "
       "80-bit arithmetic resolves"},
      {"a long view", [] { return cv_set_view(std::string(100000, '5').c_str()); },
       "view: '" + std::string(80, '5') + "...' is not X0:Y0:X1:Y1"},
      {"too deep a frame", [] { return cv_zoom_to_frame(0, 0, 10, 10); },
       "view: too deep a zoom: neighbouring pixels fall on the same point, beyond what the "
       "80-bit arithmetic resolves"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.move(), kRefused);
    EXPECT_EQ(cv_message(), c.message);
    EXPECT_EQ(cv_view(), view);
    EXPECT_EQ(cv_record(), record);
    EXPECT_EQ(AreaRgba(), shown);
  }
  ASSERT_EQ(ShowRecord(""), kDrawn);
}

TEST(WebBindingTest, ARecordShowsItsPileThroughItsView) {
  const std::string whole_record = DrawCorners();
  const std::vector<std::uint8_t> whole = AreaRgba();
  ASSERT_EQ(cv_zoom_to_frame(220, 160, 120, 100), kDrawn);
  const std::string viewed_record = cv_record();
  const std::vector<std::uint8_t> viewed = AreaRgba();

  // Back and forward over the same pile, and each record opened on a cleared area.
  for (const bool cleared : {true, false}) {
    SCOPED_TRACE(cleared);
    for (const auto& [record, pixels] : {std::pair{whole_record, whole}, {viewed_record, viewed}}) {
      if (cleared) cv_clear();
      ASSERT_EQ(ShowRecord(record), kDrawn);
      EXPECT_EQ(cv_record(), record);
      EXPECT_EQ(AreaRgba(), pixels);
    }
  }
  // A record without a view shows the whole area, also after a view.
  ASSERT_EQ(Replay(whole_record), kDrawn);
  EXPECT_STREQ(cv_view(), "");

  // A view that cannot be shown draws nothing.
  const std::string refused =
      "curvarium-record/1 view=1:1:1:2:401x401" + whole_record.substr(whole_record.find(' '));
  EXPECT_EQ(ShowRecord(refused), kRefused);
  EXPECT_STREQ(cv_message(),
               "view: the rectangle must have a positive width and height (X0 < X1, Y0 < Y1)");
  EXPECT_STREQ(cv_record(), "");
  EXPECT_EQ(AreaRgba(), std::vector<std::uint8_t>(401 * 401 * 4, 255));
  ASSERT_EQ(ShowRecord(""), kDrawn);
}

// On an area of other than 401 device pixels a picture without a view is the whole area at
// that size, and its record says so; the area's own size keeps the picture without a view.
TEST(WebBindingTest, AnAreaOfAnotherSizeShowsTheWholeAreaAtItsSize) {
  const std::string whole_record = DrawCorners();
  const std::string at_twice =
      "curvarium-record/1 view=0:0:401:401:802x802" + whole_record.substr(whole_record.find(' '));
  cv_set_area_side(802);
  for (const std::string& shown : {whole_record, std::string()}) {
    SCOPED_TRACE(shown);
    ASSERT_EQ(ShowRecord(shown), kDrawn);
    EXPECT_EQ(cv_width(), 802);
    EXPECT_EQ(cv_height(), 802);
    EXPECT_STREQ(cv_view(), "0:0:401:401");
  }
  ASSERT_EQ(ShowRecord(whole_record), kDrawn);
  EXPECT_EQ(cv_record(), at_twice);
  EXPECT_EQ(AreaRgba(), ReplayedRgba(at_twice));
  // A move keeps the size; a bare rectangle and "Reset View" are at the area's size.
  ASSERT_EQ(cv_pan(2, 0), kDrawn);
  EXPECT_EQ(ReadRecordLine(cv_record()).view->width, 802);
  ASSERT_EQ(cv_set_view("10:20:30:40"), kDrawn);
  EXPECT_EQ(cv_width(), 802);
  ASSERT_EQ(cv_set_view(""), kDrawn);
  EXPECT_EQ(cv_record(), at_twice);
  // The whole area at another size is written to a PNG at that size, to an SVG as the area.
  for (int format : {0, 1, 2}) {
    SCOPED_TRACE(format);
    const char* bytes = cv_file(format);
    ASSERT_NE(bytes, nullptr) << cv_message();
    const std::string file(bytes, cv_file_size());
    cv_set_area_side(401);
    ASSERT_EQ(Open(file), kDrawn);
    EXPECT_EQ(cv_record(), format == 0 ? at_twice : whole_record);
    cv_set_area_side(802);
    ASSERT_EQ(ShowRecord(at_twice), kDrawn);
  }
  // A record's own view keeps its size on any area.
  const std::string at_poster =
      "curvarium-record/1 view=0:0:401:401:1203x1203" + whole_record.substr(whole_record.find(' '));
  ASSERT_EQ(ShowRecord(at_poster), kDrawn);
  EXPECT_EQ(cv_width(), 1203);
  // One larger than the page shows is fitted to the area.
  const std::string too_large = "curvarium-record/1 view=0:0:401:401:32080x16040" +
                                whole_record.substr(whole_record.find(' '));
  ASSERT_EQ(ShowRecord(too_large), kDrawn);
  EXPECT_EQ(cv_width(), 802);
  EXPECT_EQ(cv_height(), 401);
  cv_set_area_side(401);
  ASSERT_EQ(ShowRecord(whole_record), kDrawn);
  EXPECT_EQ(cv_record(), whole_record);
  EXPECT_EQ(cv_width(), 401);
}

// A poster's PNG is written from rows drawn by the pool's calls, a band at a time: its pixels
// are the view's and it carries the record, so it opens again as the same poster.
TEST(WebBindingTest, APosterIsWrittenFromBandsOfRows) {
  const std::string whole_record = DrawCorners();
  const std::string poster =
      "curvarium-record/1 view=0:0:401:401:1203x1203" + whole_record.substr(whole_record.find(' '));
  ASSERT_EQ(ShowRecord(poster), kDrawn);
  const std::vector<std::uint8_t> expected = AreaRgba();
  // The page's document shows the area; the poster has a document of its own.
  ASSERT_EQ(ShowRecord(whole_record), kDrawn);
  std::string file;
  ASSERT_EQ(cv_poster_begin(poster.data(), poster.size()), kDrawn) << cv_message();
  EXPECT_EQ(cv_record(), whole_record);
  file.append(cv_poster_bytes(), cv_poster_size());
  for (int first = 0; first < 1203; first += 500) {
    const int count = std::min(500, 1203 - first);
    ASSERT_EQ(cv_draw_rows(poster.data(), poster.size(), first, 1, count), kDrawn);
    ASSERT_EQ(cv_poster_rows(cv_rows_rgba(), count), kDrawn) << cv_message();
    file.append(cv_poster_bytes(), cv_poster_size());
  }
  ASSERT_EQ(cv_poster_end(), kDrawn) << cv_message();
  file.append(cv_poster_bytes(), cv_poster_size());
  EXPECT_EQ(cv_record(), whole_record);
  const DecodedPng decoded = DecodePng(file);
  std::vector<std::uint8_t> rgba;
  for (const std::uint32_t rgb : decoded.image.pixels) {
    rgba.insert(rgba.end(),
                {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                 static_cast<std::uint8_t>(rgb), 255});
  }
  EXPECT_EQ(rgba, expected);
  ASSERT_EQ(Open(file), kDrawn);
  EXPECT_EQ(cv_record(), poster);

  // Rows beyond the poster, or no poster begun, end it with a message.
  ASSERT_EQ(cv_poster_begin(poster.data(), poster.size()), kDrawn);
  ASSERT_EQ(cv_draw_rows(poster.data(), poster.size(), 0, 1, 2), kDrawn);
  EXPECT_EQ(cv_poster_rows(cv_rows_rgba(), 1204), kRefused);
  EXPECT_STRNE(cv_message(), "");
  EXPECT_EQ(cv_poster_rows(cv_rows_rgba(), 1), kRefused);
  EXPECT_EQ(cv_poster_end(), kRefused);
  for (const std::string& refused : {std::string(), std::string("curvarium-record/1 type=x")}) {
    EXPECT_EQ(cv_poster_begin(refused.data(), refused.size()), kRefused);
    EXPECT_STRNE(cv_message(), "");
  }
  ASSERT_EQ(ShowRecord(""), kDrawn);
}

}  // namespace
}  // namespace curvarium
