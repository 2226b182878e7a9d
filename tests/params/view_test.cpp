// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/view.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "params/number_conversion.h"
#include "params/picture_record.h"

namespace curvarium {
namespace {

// Checks how a view, made of four corner texts and a pixel size, is read, drawn through and
// written. ReadView turns the texts into a PlaneView or an error, ZoomedView makes such texts from
// a centre and a magnification, and the text and record functions carry them within one line.
// Values are compared exactly, without a tolerance, so the expected numbers are ones that come out
// even. The tests share no state, and Texts fills in 401 x 401 when no size is given.
ViewTexts Texts(std::string x0, std::string y0, std::string x1, std::string y1, int width = 401,
                int height = 401) {
  return {std::move(x0), std::move(y0), std::move(x1), std::move(y1), width, height};
}

TEST(ViewTest, MalformedViewsAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    ViewTexts view;
    std::string reason;
  };
  const Case cases[] = {
      {"not a number", Texts("0", "abc", "401", "401"), "view: 'abc' is not a number"},
      {"empty", Texts("", "0", "401", "401"), "view: '' is not a number"},
      {"a blank before it", Texts(" 1", "0", "401", "401"), "view: ' 1' is not a number"},
      {"a long text, quoted in part", Texts(std::string(100000, '7') + "x", "0", "401", "401"),
       "view: '" + std::string(80, '7') + "...' is not a number"},
      {"beyond the range", Texts("0", "0", "1e5000", "401"), "view: too large a view"},
      {"zero width", Texts("5", "0", "5", "401"), "positive width and height"},
      {"negative width", Texts("6", "0", "5", "401"), "positive width and height"},
      {"zero height", Texts("0", "7.5", "401", "7.50"), "positive width and height"},
      {"no pixels", Texts("0", "0", "401", "401", 0, 401), "1 to 32768 pixels"},
      {"too wide", Texts("0", "0", "401", "401", 32769, 401), "1 to 32768 pixels"},
      {"too high", Texts("0", "0", "401", "401", 401, 40000), "1 to 32768 pixels"},
      {"width overflows", Texts("-1e4932", "0", "1e4932", "401"), "too large a view"},
      {"pixel points overflow", Texts("0", "0", "1e4932", "401", 32768, 401), "too large a view"},
      // 2^-50 wide at 200 (whose last bit is 2^-56): 8016 pixels cannot be told apart.
      {"too deep",
       Texts("200", "0", "200.00000000000000088817841970012523233890533447265625", "401", 8016,
             401),
       "too deep a zoom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewReading reading = ReadView(c.view);
    EXPECT_FALSE(reading.view);
    EXPECT_NE(reading.error.find(c.reason), std::string::npos) << reading.error;
    EXPECT_LT(reading.error.size(), 200u);
  }
}

// Whether the pixels 0 .. side of the axis first .. last fall on strictly increasing points,
// pair by pair.
bool EveryPairApart(Extended first, Extended last, int side) {
  for (int k = 0; k < side; ++k) {
    const Extended here = first + (Extended(k) * (last - first)) / side;
    const Extended next = first + (Extended(k + 1) * (last - first)) / side;
    if (!(here < next)) return false;
  }
  return true;
}

TEST(ViewTest, AViewIsAcceptedExactlyWhenNoNeighbouringPixelsShareAPoint) {
  // 241 units in the last place at 200 over 401 pixels: the ends are apart, 160 pairs inside
  // are not.
  const Extended ulp = 0x1p-56_x;
  const std::string narrow = ExactText(Extended(200) + Extended(241) * ulp);
  EXPECT_FALSE(ReadView(Texts("200", "0", narrow, "401")).view);
  EXPECT_FALSE(ReadView(Texts("0", "200", "401", narrow)).view);
  // Widths about the limit, at corners of both signs and in several binades, for raster sides
  // that divide the width evenly and not: the reading agrees with comparing every pair.
  struct Corner {
    Extended x0;
    Extended ulp;
  };
  const Corner corners[] = {
      {Extended(200), ulp},         {Extended(-200), ulp},
      {Extended(256), ulp * 2},     {Extended(-3) / Extended(4), 0x1p-64_x},
      {0x1p-16000_x, 0x1p-16063_x}, {Extended(0), std::numeric_limits<Extended>::denorm_min()}};
  int accepted = 0;
  int refused = 0;
  for (const Corner& corner : corners) {
    for (const int side : {1, 3, 401, kLargestViewSide}) {
      for (const int units : {side / 4, side / 2 + 1, side - 1, side, side + 1, 2 * side - 1,
                              2 * side, 2 * side + 1, 4 * side + 3}) {
        if (units < 1) continue;
        const Extended x1 = corner.x0 + Extended(units) * corner.ulp;
        const bool apart = EveryPairApart(corner.x0, x1, side);
        SCOPED_TRACE(::testing::Message() << corner.x0 << " side " << side << " units " << units);
        EXPECT_EQ(ReadView(Texts(ExactText(corner.x0), "0", ExactText(x1), "401", side, 1))
                      .view.has_value(),
                  apart);
        (apart ? accepted : refused) += 1;
      }
    }
  }
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

TEST(ViewTest, PixelsAndPlanePointsOfAView) {
  const ViewReading standard = ReadView(ViewTexts{});
  ASSERT_TRUE(standard.view);
  EXPECT_TRUE(standard.view->IsDefault());
  // The same rectangle written otherwise is still the default; another size is not.
  EXPECT_TRUE(ReadView(Texts("0.0", "-0", "4.01e2", "401")).view->IsDefault());
  const PlaneView poster = *ReadView(Texts("0", "0", "401", "401", 4010, 4010)).view;
  EXPECT_FALSE(poster.IsDefault());
  // Every tenth pixel is an area point; the pixel of a point is the nearest one.
  for (const int k : {0, 1, 200, 400}) {
    EXPECT_EQ(poster.PlaneX(10 * k), Extended(k));
    EXPECT_EQ(poster.PixelY(Extended(k)), Extended(10 * k));
  }
  // 1.25 * 4010 / 401 = 12.5: PixelX returns the fraction and leaves any rounding to its caller.
  EXPECT_EQ(poster.PixelX(Extended(5) / Extended(4)), Extended(25) / Extended(2));
  // Just resolvable: 2^-40 steps near 200.
  EXPECT_TRUE(
      ReadView(Texts("200", "0", "200.0000000000009094947017729282379150390625", "401", 1, 401))
          .view);
}

TEST(ViewTest, ExactTextsReadBackToTheSameValueAtEveryDepth) {
  const Extended values[] = {Extended(0),
                             Extended(1) / Extended(3),
                             Extended(-401) / Extended(7),
                             Extended(2) / Extended(1 << 30) / Extended(1 << 30),
                             Extended(123456789) * Extended(987654321),
                             Extended(200) - Extended(1) / Extended(1 << 20),
                             Extended(-401) / Extended(3) * 0x1p-700_x,
                             Extended(1) / Extended(3) * 0x1p900_x,
                             std::numeric_limits<Extended>::max(),
                             std::numeric_limits<Extended>::lowest(),
                             std::numeric_limits<Extended>::min(),
                             std::numeric_limits<Extended>::denorm_min(),
                             std::numeric_limits<Extended>::denorm_min() * Extended(12345)};
  for (const Extended value : values) {
    const std::string text = ExactText(value);
    EXPECT_EQ(ConvertReal(text).value, value) << text;
    EXPECT_EQ(text.find(' '), std::string::npos) << text;
    // Shorter than the fixed-point texts of such values, which run to thousands of digits.
    EXPECT_LE(text.size(), kLongestFixedText) << text;
  }
  struct Case {
    const char* value;
    const char* text;
  };
  const Case texts[] = {
      {"200", "200"},           {"-0.375", "-0.375"},     {"-2.005e-198", "-2.005e-198"},
      {"4.01e200", "4.01e200"}, {"1e-50", "1e-50"},       {"0.000001", "0.000001"},
      {"1e99999", "1e99999"},   {"-1e99999", "-1e99999"},
  };
  for (const Case& c : texts) EXPECT_EQ(ExactText(ConvertReal(c.value).value), c.text);
}

TEST(ViewTest, ZoomsAreCentredOnTheirPoint) {
  std::string error;
  const std::optional<ViewTexts> zoomed = ZoomedView({"200", "100.5", "4"}, 401, 401, &error);
  ASSERT_TRUE(zoomed) << error;
  EXPECT_EQ(*zoomed, Texts("149.875", "50.375", "250.125", "150.625"));
  // Deep about the origin: exact texts in exponent form, and a view that is accepted.
  const std::optional<ViewTexts> deep = ZoomedView({"0", "0", "1e200"}, 401, 401, &error);
  ASSERT_TRUE(deep) << error;
  EXPECT_EQ(*deep, Texts("-2.005e-198", "-2.005e-198", "2.005e-198", "2.005e-198"));
  EXPECT_TRUE(ReadView(*deep).view);
  struct Case {
    ZoomTexts zoom;
    const char* reason;
  };
  const Case refused[] = {
      {{"x", "0", "2"}, "zoom: 'x' is not a number"},
      {{"200", "200", "1e-4932"}, "zoom: the factor '1e-4932' makes too large a view"},
      {{"0", "0", "0"}, "must be positive"},
      {{"0", "0", "-2"}, "must be positive"},
      {{"200", "200", "1e30"}, "too deep a zoom"},
  };
  for (const Case& c : refused) {
    error.clear();
    EXPECT_FALSE(ZoomedView(c.zoom, 401, 401, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(ViewTest, ViewTextsRoundTripAndMalformedFormsAreRefused) {
  const ViewTexts view = Texts("-0.5", "1e-3", "12.25", "401", 1604, 802);
  EXPECT_EQ(ViewText(view), "-0.5:1e-3:12.25:401:1604x802");
  EXPECT_EQ(ParseViewText(ViewText(view)), view);
  for (const char* bad :
       {"", "0:0:401:401", "0:0:401:401:401", "0:0:401:401:x401", "0:0:401:401:401x",
        "0:0:401:401:-1x401", "0:0:401:401x401", "0:0:401:401:401x401:1", "0:0:401:401:4e2x401"}) {
    EXPECT_FALSE(ParseViewText(bad)) << bad;
  }
  ViewTexts rectangle;
  EXPECT_FALSE(SplitRectangle("1:2:3", rectangle));
  EXPECT_FALSE(SplitRectangle("1:2:3:4:5", rectangle));
  ASSERT_TRUE(SplitRectangle("1:2:3:4", rectangle));
  EXPECT_EQ(rectangle, Texts("1", "2", "3", "4"));
  // Blanks before a number, as the boxes take them; a blank after one stays and is refused.
  ASSERT_TRUE(SplitRectangle(" 0:  0:401:401 ", rectangle));
  EXPECT_EQ(rectangle, Texts("0", "0", "401", "401 "));
  EXPECT_FALSE(ReadView(rectangle).view);
}

TEST(ViewTest, RecordsKeepTheirViewAndOldRecordsHaveNone) {
  const std::string old_line =
      "curvarium-record/1 type=epicycloid scheme=inorder a=\"42\" b=\"13\" c=\"2\" d=\"7\" "
      "M=\"1.0\" N=\"113\" start-seed=0 pen=400,401";
  PictureRecord record = ReadRecordLine(old_line);
  EXPECT_FALSE(record.view);
  EXPECT_EQ(WriteRecordLine(record), old_line);

  record.view = Texts("149.875", "50.375", "250.125", "150.625", 4010, 4010);
  const std::string line = WriteRecordLine(record);
  EXPECT_EQ(line.substr(0, 72),
            "curvarium-record/1 view=149.875:50.375:250.125:150.625:4010x4010 type=ep");
  EXPECT_EQ(ReadRecordLine(line), record);

  // The view may stand anywhere among the first generation's items, and only there.
  const std::string items = old_line.substr(old_line.find("type="));
  const std::string view_item = "view=149.875:50.375:250.125:150.625:4010x4010";
  for (const std::string& anywhere :
       {"curvarium-record/1 " + items + " " + view_item,
        "curvarium-record/1 type=epicycloid " + view_item + items.substr(items.find(" scheme"))}) {
    SCOPED_TRACE(anywhere);
    EXPECT_EQ(ReadRecordLine(anywhere), record);
  }
  struct Bad {
    std::string line;
    std::string reason;
  };
  const Bad bad[] = {
      {"curvarium-record/1 view=1:2:3:4 type=hopalong", "view must be X0:Y0:X1:Y1:WxH"},
      {"curvarium-record/1 view= type=hopalong", "view must be X0:Y0:X1:Y1:WxH, not ''"},
      {"curvarium-record/1 view=" + std::string(3 << 20, '1'),
       "view must be X0:Y0:X1:Y1:WxH, not '" + std::string(80, '1') + "...'"},
      {"curvarium-record/1 " + view_item + " " + view_item + " " + items, "'view' given twice"},
      {old_line + " ; " + items + " " + view_item, "give view= before the first ';'"},
  };
  for (const Bad& b : bad) {
    try {
      ReadRecordLine(b.line);
      ADD_FAILURE() << b.line.substr(0, 100);
    } catch (const RecordError& error) {
      EXPECT_NE(std::string(error.what()).find(b.reason), std::string::npos) << error.what();
      EXPECT_LT(std::string(error.what()).size(), 200u);
    }
  }
}

}  // namespace
}  // namespace curvarium
