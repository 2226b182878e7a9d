// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/view_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/picture_document.h"
#include "files/picture_source.h"

namespace curvarium {
namespace {

using Result = GenerateOutcome::Result;

TimeOfDayClock FixedClock() {
  return [] { return std::uint32_t{4242}; };
}

ViewTexts Scaled(int k) {
  return {"0", "0", "401", "401", 401 * k, 401 * k};
}

PictureDocument Drawn(const std::vector<GenerationChoice>& pile) {
  PictureDocument document({FixedClock(), false});
  for (const GenerationChoice& choice : pile) {
    EXPECT_EQ(document.Generate(choice).result, Result::kDrawn);
  }
  return document;
}

const GenerationChoice kMandelbrotSet{kMandelbrot, kSchemeGroups, {"1", "1", "1", "1", "1", "90"}};
const GenerationChoice kMandelbrotRandomSet{
    kMandelbrot, kSchemeRandom, {"", "", "", "", "", "100"}};
const GenerationChoice kCircleSquareSet{kCircleSquare, kSchemeGroups, {"", "", "", "", "7.5", ""}};
const GenerationChoice kHopalongSet{
    kHopalong, kSchemeGroups, {"0.50", "6.00", "1.95", "1.00", "4.0", "50000"}};
const GenerationChoice kFernSet{kGraphtals, kSchemeInOrder, {"1", "", "", "", "", "20000"}};
const GenerationChoice kDragonSet{kDragonCurve, kSchemeBlue, {"", "", "", "", "", "100000"}};
const GenerationChoice kEpicycloidSet{
    kEpicycloid, kSchemeGroups, {"112", "113", "1", "10", "1", "113"}};
const GenerationChoice kHypocycloidSet{
    kHypocycloid, kSchemeInOrder, {"47", "23", "1", "6", "1", "147"}};
const GenerationChoice kCornersSet{kCorners, kSchemeInOrder, {"12", "19", "2", "21", "1", "23"}};
const GenerationChoice kKochSet{kKochSnowflake, kSchemeBlue, {"3", "1", "0.6", "1", "1", "4"}};

TEST(ViewDrawingTest, TheDefaultViewChangesNoByte) {
  for (const GenerationChoice& choice : {kHopalongSet, kMandelbrotSet, kEpicycloidSet, kKochSet}) {
    const PictureDocument plain = Drawn({choice});
    PictureDocument viewed = Drawn({choice});
    viewed.SetView(ViewTexts{"0.0", "0", "401", "4.01e2", 401, 401});
    EXPECT_FALSE(viewed.View());
    EXPECT_EQ(viewed.RecordLine(), plain.RecordLine());
    EXPECT_TRUE(viewed.Pixels() == plain.Pixels());
    EXPECT_EQ(viewed.FileBytes(PictureFormat::kPng), plain.FileBytes(PictureFormat::kPng));
  }
}

// On a grid picture, pixel (K x, K y) of a poster K times as large is the plane point of area
// pixel (x, y) exactly, so it is computed with the same operations and has the same colour.
TEST(ViewDrawingTest, GridPostersHoldThePictureOnEveryKthPixel) {
  for (const GenerationChoice& choice : {kMandelbrotSet, kCircleSquareSet}) {
    const PictureDocument area = Drawn({choice});
    const RgbImage picture = area.Pixels();
    for (const int k : {2, 3}) {
      SCOPED_TRACE(std::to_string(choice.picture_type) + " at " + std::to_string(k));
      const PlaneView view = *ReadView(Scaled(k)).view;
      const RgbImage poster = DrawnThroughView(area.Record(), FixedClock(), view, 0, view.height());
      ASSERT_EQ(poster.width, 401 * k);
      int differing = 0;
      for (int y = 0; y < 401; ++y) {
        for (int x = 0; x < 401; ++x) differing += poster.at(k * x, k * y) != picture.at(x, y);
      }
      EXPECT_EQ(differing, 0);
    }
  }
}

// Whether some pixel of `image` within `reach` pixels of (x, y) is not white.
bool InkedNear(const std::vector<bool>& inked, int x, int y, int reach) {
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < 401 && ny < 401 && inked[ny * 401 + nx]) return true;
    }
  }
  return false;
}

// The share of inked pixels of either picture with no inked pixel of the other within `reach`.
double UnmatchedShare(const std::vector<bool>& a, const std::vector<bool>& b, int reach) {
  int unmatched = 0;
  int total = 0;
  for (int y = 0; y < 401; ++y) {
    for (int x = 0; x < 401; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * 401 + x;
      if (a[i]) {
        ++total;
        unmatched += !InkedNear(b, x, y, reach);
      }
      if (b[i]) {
        ++total;
        unmatched += !InkedNear(a, x, y, reach);
      }
    }
  }
  return total == 0 ? 0 : static_cast<double>(unmatched) / total;
}

// Area pixel (x, y) stands for the plane points that round to it, poster pixels K x - K / 2 to
// K x + K / 2 (rounded inwards); it is inked when one of them is.
std::vector<bool> Downsampled(const RgbImage& poster, int k) {
  std::vector<bool> inked(401 * 401, false);
  for (int y = 0; y < poster.height; ++y) {
    for (int x = 0; x < poster.width; ++x) {
      if (poster.at(x, y) == 0xFFFFFF) continue;
      const int ax = (2 * x + k) / (2 * k);
      const int ay = (2 * y + k) / (2 * k);
      if (ax < 401 && ay < 401) inked[static_cast<std::size_t>(ay) * 401 + ax] = true;
    }
  }
  return inked;
}

std::vector<bool> Inked(const RgbImage& picture) {
  std::vector<bool> inked(401 * 401);
  for (std::size_t i = 0; i < inked.size(); ++i) inked[i] = picture.pixels[i] != 0xFFFFFF;
  return inked;
}

// Point pictures round each point to the nearest pixel of either raster, so the poster's
// inked pixels, gathered by the area pixel they round to, are the picture's own up to points
// within 80-bit rounding of a pixel's edge: none move further than one pixel. Line pictures are
// drawn through the unrounded end points (the area cuts roulette points to whole pixels, and
// corner and snowflake ends are rounded before the line) and with the line rule on the finer
// raster, so a line may lie one area pixel aside: every inked pixel of each must have an inked
// pixel of the other within one pixel, but for a few where a skipped end point changes the
// polyline.
TEST(ViewDrawingTest, PostersDownsampledAreCloseToThePicture) {
  struct Case {
    const char* name;
    GenerationChoice choice;
    double largest_share;  // of inked pixels with no partner within one pixel
  };
  const Case cases[] = {
      {"hopalong", kHopalongSet, 0.0},
      {"fern", kFernSet, 0.0},
      {"dragon", kDragonSet, 0.0},
      {"epicycloid", kEpicycloidSet, 0.01},
      {"hypocycloid", kHypocycloidSet, 0.01},
      {"corners", kCornersSet, 0.01},
      {"koch", kKochSet, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureDocument area = Drawn({c.choice});
    for (const int k : {3, 4}) {
      const PlaneView view = *ReadView(Scaled(k)).view;
      const RgbImage poster = DrawnThroughView(area.Record(), FixedClock(), view, 0, view.height());
      const double share = UnmatchedShare(Inked(area.Pixels()), Downsampled(poster, k), 1);
      EXPECT_LE(share, c.largest_share) << "K = " << k;
    }
  }
}

TEST(ViewDrawingTest, BandsGiveTheSamePixelsAsTheWholeRaster) {
  const PictureDocument area = Drawn(
      {kMandelbrotRandomSet, kHopalongSet, kEpicycloidSet, kCornersSet, kKochSet, kDragonSet});
  const PlaneView view = *ReadView({"30.5", "-20", "390", "300.25", 640, 566}).view;
  const RgbImage whole = DrawnThroughView(area.Record(), FixedClock(), view, 0, view.height());
  const ViewRows rows(area.Record(), FixedClock(), view, 640 * 50);
  std::vector<std::uint32_t> row(640);
  // Twice, as the PNG encoder reads them: the second pass reads the rows kept from the first.
  for (const int pass : {1, 2}) {
    int differing_rows = 0;
    for (int y = 0; y < view.height(); ++y) {
      rows.ReadRow(y, row.data());
      differing_rows += !std::equal(row.begin(), row.end(), &whole.pixels[whole.Index(0, y)]);
    }
    EXPECT_EQ(differing_rows, 0) << "pass " << pass;
    EXPECT_EQ(rows.bands_drawn(), 12) << "pass " << pass;
  }
}

TEST(ViewDrawingTest, AViewIsKeptInTheFileAndDrawnAgainFromIt) {
  PictureDocument document = Drawn({kMandelbrotSet, kCornersSet});
  document.SetView(ViewTexts{"100", "120.5", "300", "320.5", 500, 500});
  const RgbImage viewed = document.Pixels();
  EXPECT_EQ(viewed.width, 500);
  const std::string png = document.FileBytes(PictureFormat::kPng);
  const PictureSource source = ReadPictureSource(png);
  const PictureRecord& record = std::get<PictureRecord>(source);
  EXPECT_EQ(record, document.Record());
  PictureDocument again({FixedClock(), false});
  ASSERT_EQ(again.Replay(record).Final().result, Result::kDrawn);
  EXPECT_TRUE(again.Pixels() == viewed);
  EXPECT_THROW(document.FileBytes(PictureFormat::kSvg), ViewError);
}

TEST(ViewDrawingTest, ARefusedViewKeepsTheViewBefore) {
  PictureDocument document = Drawn({kKochSet});
  const ViewTexts zoomed{"150", "150", "250", "250", 401, 401};
  document.SetView(zoomed);
  EXPECT_THROW(document.SetView(ViewTexts{"1", "1", "1", "2", 401, 401}), ViewError);
  EXPECT_EQ(document.Record().view, zoomed);
  document.SetView(std::nullopt);
  EXPECT_FALSE(document.Record().view);
}

}  // namespace
}  // namespace curvarium
