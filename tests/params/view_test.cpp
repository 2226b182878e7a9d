// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/view.h"

#include <gtest/gtest.h>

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
    const char* reason;
  };
  // Zero height writes one value as 7.5 and 7.50, so the corners must be compared as numbers, not
  // as texts. In the overflow case both ends can be read, but their distance, 2e4932, is beyond
  // the largest 80-bit value, about 1.19e4932.
  const Case cases[] = {
      {"not a number", Texts("0", "abc", "401", "401"), "\"abc\" is not a number"},
      {"empty", Texts("", "0", "401", "401"), "\"\" is not a number"},
      {"a blank before it", Texts(" 1", "0", "401", "401"), "\" 1\" is not a number"},
      {"infinite", Texts("0", "0", "1e5000", "401"), "\"1e5000\" is not a number"},
      {"zero width", Texts("5", "0", "5", "401"), "positive width and height"},
      {"negative width", Texts("6", "0", "5", "401"), "positive width and height"},
      {"zero height", Texts("0", "7.5", "401", "7.50"), "positive width and height"},
      {"no pixels", Texts("0", "0", "401", "401", 0, 401), "1 to 8020 pixels"},
      {"too wide", Texts("0", "0", "401", "401", 8021, 401), "1 to 8020 pixels"},
      {"too high", Texts("0", "0", "401", "401", 401, 9000), "1 to 8020 pixels"},
      {"width overflows", Texts("-1e4932", "0", "1e4932", "401"), "too deep a zoom"},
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
  }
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

TEST(ViewTest, ExactTextsReadBackToTheSameValue) {
  // One third has no finite binary form, 2 / 2^30 / 2^30 is the tiny 2^-59, and the product is odd
  // and needs 57 bits, more than a double's 53, so a detour through double would show.
  const Extended values[] = {Extended(0),
                             Extended(1) / Extended(3),
                             Extended(-401) / Extended(7),
                             Extended(2) / Extended(1 << 30) / Extended(1 << 30),
                             Extended(123456789) * Extended(987654321),
                             Extended(200) - Extended(1) / Extended(1 << 20)};
  for (const Extended value : values) {
    const std::string text = ExactText(value);
    EXPECT_EQ(ConvertReal(text).value, value) << text;
    EXPECT_EQ(text.find(' '), std::string::npos) << text;
  }
  EXPECT_EQ(ExactText(Extended(200)), "200");
  EXPECT_EQ(ExactText(Extended(-3) / Extended(8)), "-0.375");
}

TEST(ViewTest, ZoomsAreCentredOnTheirPoint) {
  std::string error;
  // A magnification of 4 leaves 401 / 4 = 100.25 units, half of that to each side of the centre:
  // 200 - 50.125 = 149.875 and 100.5 - 50.125 = 50.375.
  const std::optional<ViewTexts> zoomed = ZoomedView({"200", "100.5", "4"}, 401, 401, &error);
  ASSERT_TRUE(zoomed) << error;
  EXPECT_EQ(*zoomed, Texts("149.875", "50.375", "250.125", "150.625"));
  struct Case {
    ZoomTexts zoom;
    const char* reason;
  };
  const Case refused[] = {
      {{"x", "0", "2"}, "\"x\" is not a number"},
      {{"0", "0", "0"}, "must be positive"},
      {{"0", "0", "-2"}, "must be positive"},
      {{"200", "200", "1e30"}, "too deep a zoom"},
  };
  for (const Case& c : refused) {
    // Emptied so that a case which sets no message cannot pass on the one before it.
    error.clear();
    EXPECT_FALSE(ZoomedView(c.zoom, 401, 401, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(ViewTest, ViewTextsRoundTripAndMalformedFormsAreRefused) {
  // 1e-3 comes back as 1e-3, because a view keeps its texts as they were written and not the
  // numbers they stand for.
  const ViewTexts view = Texts("-0.5", "1e-3", "12.25", "401", 1604, 802);
  EXPECT_EQ(ViewText(view), "-0.5:1e-3:12.25:401:1604x802");
  EXPECT_EQ(ParseViewText(ViewText(view)), view);
  for (const char* bad :
       {"", "0:0:401:401", "0:0:401:401:401", "0:0:401:401:x401", "0:0:401:401:401x",
        "0:0:401:401:-1x401", "0:0:401:401x401", "0:0:401:401:401x401:1", "0:0:401:401:4e2x401"}) {
    EXPECT_FALSE(ParseViewText(bad)) << bad;
  }
  // A bare rectangle has no size, so the comparison below expects the default 401 x 401 of both
  // ViewTexts and Texts.
  ViewTexts rectangle;
  EXPECT_FALSE(SplitRectangle("1:2:3", rectangle));
  EXPECT_FALSE(SplitRectangle("1:2:3:4:5", rectangle));
  ASSERT_TRUE(SplitRectangle("1:2:3:4", rectangle));
  EXPECT_EQ(rectangle, Texts("1", "2", "3", "4"));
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
  // The first 72 characters end inside epicycloid, enough to show that the view is written ahead
  // of type.
  EXPECT_EQ(line.substr(0, 72),
            "curvarium-record/1 view=149.875:50.375:250.125:150.625:4010x4010 type=ep");
  EXPECT_EQ(ReadRecordLine(line), record);

  for (const char* bad : {"curvarium-record/1 view=1:2:3:4 type=hopalong",
                          "curvarium-record/1 view= type=hopalong"}) {
    EXPECT_THROW(ReadRecordLine(bad), RecordError) << bad;
  }
  // A view anywhere but first is no key of a generation.
  EXPECT_THROW(ReadRecordLine(old_line + " view=0:0:401:401:401x401"), RecordError);
}

}  // namespace
}  // namespace curvarium
