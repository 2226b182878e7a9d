// SPDX-License-Identifier: GPL-3.0-or-later
// The pool's calls: rows drawn alone, in any order and stride, join into the picture the
// document shows; moves worked out on a record are the document's moves; a predicted record is
// the one "Generate!" then makes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "generators/driver.h"
#include "generators/recorded_generation.h"
#include "params/picture_record.h"
#include "web/web_binding.h"

namespace curvarium {
namespace {

constexpr int kDrawn = 0;
constexpr int kRefused = 1;
constexpr int kRecordError = 4;
constexpr std::size_t kRowBytes = 401 * 4;

std::vector<std::uint8_t> ShownRgba(const std::string& record) {
  EXPECT_EQ(cv_show_record(record.data(), record.size()), kDrawn);
  const std::uint8_t* rgba = cv_rgba();
  return {rgba, rgba + 401 * kRowBytes};
}

// The raster put together from rows drawn `step` apart, each pass starting one row further.
std::vector<std::uint8_t> RowsRgba(const std::string& record, int step) {
  std::vector<std::uint8_t> raster(401 * kRowBytes);
  for (int first = 0; first < step; ++first) {
    const int count = (401 - first + step - 1) / step;
    EXPECT_EQ(cv_draw_rows(record.data(), record.size(), first, step, count), kDrawn);
    for (int k = 0; k < count; ++k) {
      std::memcpy(&raster[static_cast<std::size_t>(first + k * step) * kRowBytes],
                  cv_rows_rgba() + k * kRowBytes, kRowBytes);
    }
  }
  return raster;
}

std::string Generated(std::initializer_list<GenerationChoice> choices, const char* view = "") {
  cv_clear();
  for (const GenerationChoice& choice : choices) {
    const EditTexts& t = choice.texts;
    EXPECT_EQ(cv_generate(choice.picture_type, choice.color_scheme, t.a.c_str(), t.b.c_str(),
                          t.c.c_str(), t.d.c_str(), t.m.c_str(), t.n.c_str()),
              kDrawn);
  }
  EXPECT_EQ(cv_set_view(view), kDrawn);
  return cv_record();
}

const GenerationChoice kMandelbrotRow12{
    kMandelbrot, kSchemeGroups, {"1.0", "1.0", "1.0", "1.0", "1.0", "100"}};

TEST(BandBindingTest, RowsDrawnAloneJoinIntoTheShownPicture) {
  struct Case {
    const char* name;
    std::string record;
    bool rows_alone;
  };
  const Case cases[] = {
      {"mandelbrot", Generated({kMandelbrotRow12}), true},
      {"mandelbrot in order through a view",
       Generated({{kMandelbrot, kSchemeInOrder, {"1.0", "1.0", "1.0", "1.0", "1.0", "60"}}},
                 "150:230:250:330"),
       true},
      {"mandelbrot, random",
       Generated({{kMandelbrot, kSchemeRandom, {"1.0", "1.0", "1.0", "1.0", "1.0", "50"}}}), false},
      {"circlesquare over mandelbrot",
       Generated({kMandelbrotRow12,
                  {kCircleSquare, kSchemeGreen, {"1.0", "1.0", "1.0", "1.0", "0.9", "2000"}}},
                 "-50:-50:300:300"),
       true},
      {"circlesquare, random",
       Generated({{kCircleSquare, kSchemeRandom, {"1.0", "1.0", "1.0", "1.0", "0.7", "2000"}}},
                 "100:100:300:300"),
       true},
      {"a dragon curve", Generated({{kDragonCurve, kSchemeRandom, {"", "", "", "", "", "$2710"}}}),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string plan = cv_raster_plan(c.record.data(), c.record.size());
    EXPECT_NE(plan.find(c.rows_alone ? "\"rowsAlone\":true" : "\"rowsAlone\":false"),
              std::string::npos)
        << plan;
    const std::vector<std::uint8_t> shown = ShownRgba(c.record);
    EXPECT_EQ(RowsRgba(c.record, 1), shown);
    if (c.rows_alone) {
      EXPECT_EQ(RowsRgba(c.record, 8), shown);
    }
  }
}

TEST(BandBindingTest, RefusedRowsAndRecords) {
  const std::string record = Generated({kMandelbrotRow12});
  EXPECT_EQ(cv_draw_rows(record.data(), record.size(), 400, 1, 2), kRefused);
  EXPECT_EQ(cv_draw_rows(record.data(), record.size(), -1, 1, 1), kRefused);
  EXPECT_EQ(cv_draw_rows(record.data(), record.size(), 0, 0, 1), kRefused);
  const std::string broken = "curvarium-record/1 type=nothing";
  EXPECT_EQ(cv_draw_rows(broken.data(), broken.size(), 0, 1, 1), kRecordError);
  EXPECT_STRNE(cv_band_message(), "");
  EXPECT_STREQ(cv_raster_plan(broken.data(), broken.size()), "");
}

TEST(BandBindingTest, MovesOnARecordAreTheDocumentsMoves) {
  const std::string record = Generated({kMandelbrotRow12}, "100:100:300:300");
  struct Move {
    int kind, a, b, c, d;
    int (*on_document)();
  };
  const Move moves[] = {
      {0, 220, 160, 120, 100, [] { return cv_zoom_to_frame(220, 160, 120, 100); }},
      {1, 30, 40, -3, 0, [] { return cv_zoom_by_wheel(30, 40, -3); }},
      {2, 25, -7, 0, 0, [] { return cv_pan(25, -7); }},
      {3, 0, 0, 0, 0, [] { return cv_zoom_out(); }},
      {4, 0, 0, 0, 0, [] { return cv_set_view(""); }},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.kind);
    const char* moved =
        cv_moved_record(record.data(), record.size(), move.kind, move.a, move.b, move.c, move.d);
    ASSERT_NE(moved, nullptr);
    const std::string on_record = moved;
    ASSERT_EQ(cv_show_record(record.data(), record.size()), kDrawn);
    ASSERT_EQ(move.on_document(), kDrawn);
    EXPECT_EQ(on_record, cv_record());
  }
  const std::string deep =
      Generated({kMandelbrotRow12}, "100:100:100.00000000000001:100.00000000000001");
  EXPECT_EQ(cv_moved_record(deep.data(), deep.size(), 0, 0, 0, 10, 10), nullptr);
  EXPECT_STRNE(cv_band_message(), "");
}

TEST(BandBindingTest, PredictedRecordIsTheOneGenerateMakes) {
  Generated({{kHopalong, kSchemeRandom, {"-1.2", "0.00004", "3", "1.0", "20", "5000"}}});
  const std::string predicted =
      cv_predicted_record(kMandelbrot, kSchemeBlue, "1.0", "1.0", "1.0", "1.0", "1.0", "90");
  ASSERT_NE(predicted, "");
  ASSERT_EQ(cv_generate(kMandelbrot, kSchemeBlue, "1.0", "1.0", "1.0", "1.0", "1.0", "90"), kDrawn);
  EXPECT_EQ(predicted, cv_record());
  // Refused texts and pictures whose record is known only once drawn are not predicted.
  EXPECT_STREQ(
      cv_predicted_record(kMandelbrot, kSchemeBlue, "1.0", "1.0", "1.0", "1.0", "1.0", "6"), "");
  EXPECT_STREQ(cv_predicted_record(kDragonCurve, kSchemeBlue, "", "", "", "", "", "$2710"), "");
  // Nor is a choice no list offers, and "Generate!" refuses it, keeping the pile.
  EXPECT_STREQ(cv_predicted_record(kMandelbrot, -1, "1.0", "1.0", "1.0", "1.0", "1.0", "90"), "");
  const std::string before = cv_record();
  EXPECT_NE(cv_generate(kMandelbrot, -1, "1.0", "1.0", "1.0", "1.0", "1.0", "90"), kDrawn);
  EXPECT_NE(cv_generate(9, kSchemeBlue, "1.0", "1.0", "1.0", "1.0", "1.0", "90"), kDrawn);
  EXPECT_STREQ(cv_message(), "no such picture type or colour scheme");
  EXPECT_EQ(cv_record(), before);
}

TEST(BandBindingTest, SizedRecordsFitTheArea) {
  const std::string plain = Generated({kMandelbrotRow12});
  const std::string body = plain.substr(plain.find(' '));
  const auto with_view = [&](const std::string& view) {
    return "curvarium-record/1 view=" + view + body;
  };
  struct Case {
    std::string record;
    int side, resize;
    std::string sized;
  };
  const Case cases[] = {
      {plain, 401, 0, plain},
      {plain, 802, 0, with_view("0:0:401:401:802x802")},
      {plain, 374, 1, with_view("0:0:401:401:374x374")},
      {with_view("0:0:401:401:401x401"), 401, 1, plain},
      {with_view("10:20:30:40:401x401"), 802, 0, with_view("10:20:30:40:401x401")},
      {with_view("10:20:30:40:401x401"), 802, 1, with_view("10:20:30:40:802x802")},
      {with_view("10:20:50:40:800x400"), 1000, 1, with_view("10:20:50:40:1000x500")},
      {with_view("0:0:401:401:802x802"), 401, 1, plain},
      // A poster's view is more than the page shows: it is fitted to the area.
      {with_view("10:20:30:40:8020x8020"), 802, 0, with_view("10:20:30:40:802x802")},
      {with_view("10:20:30:40:4096x4096"), 802, 0, with_view("10:20:30:40:4096x4096")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record + " at " + std::to_string(c.side));
    const char* sized = cv_sized_record(c.record.data(), c.record.size(), c.side, c.resize);
    ASSERT_NE(sized, nullptr) << cv_band_message();
    EXPECT_EQ(sized, c.sized);
  }
  // The raster plan of a sized record is at its size, and its rows are the document's.
  const std::string twice = with_view("0:0:401:401:802x802");
  EXPECT_NE(std::string(cv_raster_plan(twice.data(), twice.size())).find("\"width\":802"),
            std::string::npos);
  ASSERT_EQ(cv_draw_rows(twice.data(), twice.size(), 700, 1, 2), kDrawn);
  ASSERT_EQ(cv_show_record(twice.data(), twice.size()), kDrawn);
  EXPECT_EQ(std::memcmp(cv_rows_rgba(), cv_rgba() + 700 * 802 * 4, 2 * 802 * 4), 0);
  ASSERT_EQ(cv_show_record("", 0), kDrawn);
  const std::string flat = with_view("1:1:1:2:401x401");
  EXPECT_EQ(cv_sized_record(flat.data(), flat.size(), 401, 1), nullptr);
  EXPECT_STRNE(cv_band_message(), "");
}

}  // namespace
}  // namespace curvarium
