// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "document/catalogue.h"
#include "document/picture_document.h"
#include "files/area_image.h"
#include "generators/driver.h"

namespace curvarium {
namespace {

using Result = GenerateOutcome::Result;

TimeOfDayClock TickingClock() {
  return [ticks = std::uint32_t{0}]() mutable { return ticks += 977; };
}

const GenerationChoice kMandelbrotRandom{kMandelbrot, kSchemeRandom, {"", "", "", "", "", "60"}};
const GenerationChoice kCornersSet{kCorners, kSchemeInOrder, {"12", "19", "2", "21", "1", "23"}};

std::vector<std::uint32_t> Joined(const std::vector<RgbImage>& bands) {
  std::vector<std::uint32_t> pixels;
  for (const RgbImage& band : bands)
    pixels.insert(pixels.end(), band.pixels.begin(), band.pixels.end());
  return pixels;
}

// Bands of uneven heights, through a view and without one, join to the whole picture, as does
// the row reader; a band outside the raster is refused.
TEST(DocumentOperationsTest, RowsInBandsJoinToThePixels) {
  PictureDocument document({SeedClock(5), false});
  ASSERT_EQ(document.Generate(kMandelbrotRandom).result, Result::kDrawn);
  ASSERT_EQ(document.Generate(kCornersSet).result, Result::kDrawn);
  for (const std::optional<ViewTexts>& view :
       {std::optional<ViewTexts>{},
        std::optional<ViewTexts>{{"30.5", "-20", "390", "300", 500, 447}}}) {
    document.SetView(view);
    const RgbImage whole = document.Pixels();
    ASSERT_EQ(whole.width, document.Width());
    ASSERT_EQ(whole.height, document.Height());
    const int height = document.Height();
    const std::vector<RgbImage> bands = {document.Rows(0, 1), document.Rows(1, 99),
                                         document.Rows(100, height - 101),
                                         document.Rows(height - 1, 1)};
    for (const RgbImage& band : bands) EXPECT_EQ(band.width, whole.width);
    EXPECT_TRUE(Joined(bands) == whole.pixels);

    const std::unique_ptr<ImageRows> reader = document.RowReader();
    std::vector<std::uint32_t> read(static_cast<std::size_t>(whole.width) * whole.height);
    for (int y = 0; y < reader->height(); ++y) reader->ReadRow(y, &read[whole.Index(0, y)]);
    EXPECT_TRUE(read == whole.pixels);

    EXPECT_THROW(document.Rows(-1, 2), std::out_of_range);
    EXPECT_THROW(document.Rows(height - 1, 2), std::out_of_range);
    EXPECT_THROW(document.Rows(0, 0), std::out_of_range);
  }
}

// The document hands out recommended rows as the window's own program does, counting their use
// and reseeding from the clock, and draws them alike.
TEST(DocumentOperationsTest, PickRecommendedHandsOutRowsAsTheWindowDoes) {
  PictureDocument document({TickingClock(), false});
  ProgramState window(TickingClock());
  StartLikeTheWindow(window);
  for (const std::int32_t type : {kGraphtals, kGraphtals, kGraphtals, kDragonCurve, kGraphtals}) {
    const std::optional<RecommendedPick> picked = document.PickRecommended(type);
    const std::optional<RecommendedPick> expected =
        PickRecommendedSet(type, window.params, window.UsageCounts, window.random);
    ASSERT_TRUE(picked && expected);
    EXPECT_EQ(picked->row, expected->row);
    EXPECT_EQ(picked->texts, expected->texts);
    EXPECT_EQ(document.Seed(), window.random.seed());
    const GenerationChoice choice{type, picked->color_scheme, picked->texts};
    ASSERT_EQ(document.Generate(choice, picked->row).result, Result::kDrawn);
    ASSERT_EQ(Generate(window, choice).result, Result::kDrawn);
  }
  EXPECT_TRUE(document.Pixels() == AreaImage(window.surface));
  EXPECT_EQ(document.Record(), window.pile);
  EXPECT_FALSE(document.PickRecommended(kPictureTypeCount));
}

// Every recommended row's choice is the one "Get Random Recommended Parameters" shows for it:
// picking a type as often as it has rows hands out each of its rows once, with those texts.
TEST(CatalogueTest, RecommendedChoicesAreWhatThePickShows) {
  PictureDocument document;
  std::set<int> rows_seen;
  for (std::int32_t type = 0; type < kPictureTypeCount; ++type) {
    std::vector<int> rows_of_type;
    for (int row = 1; row <= kRecommendedRowCount; ++row) {
      if (RecommendedChoice(row).picture_type == type) rows_of_type.push_back(row);
    }
    ASSERT_GE(rows_of_type.size(), 2u) << kPictureTypeNames[static_cast<std::size_t>(type)];
    for (std::size_t i = 0; i < rows_of_type.size(); ++i) {
      const RecommendedPick pick = *document.PickRecommended(type);
      const GenerationChoice choice = RecommendedChoice(pick.row);
      EXPECT_EQ(choice.picture_type, type);
      EXPECT_EQ(choice.color_scheme, pick.color_scheme);
      EXPECT_EQ(choice.texts, pick.texts);
      EXPECT_TRUE(rows_seen.insert(pick.row).second) << "row " << pick.row << " handed out twice";
    }
  }
  EXPECT_EQ(rows_seen.size(), static_cast<std::size_t>(kRecommendedRowCount));
  EXPECT_THROW(RecommendedChoice(0), std::out_of_range);
  EXPECT_THROW(RecommendedChoice(kRecommendedRowCount + 1), std::out_of_range);
}

// What a type's row says of its generation holds for the first recommended set of each type:
// it reseeds from the clock exactly when the row says so, and the record it leaves is known
// before it draws exactly for the grid pictures.
TEST(CatalogueTest, EachTypesRowSaysHowItsGenerationIsRecorded) {
  for (const PictureTypeRow& row : kPictureTypes) {
    SCOPED_TRACE(row.name);
    int first_row = 1;
    while (RecommendedChoice(first_row).picture_type != row.type) ++first_row;
    const GenerationChoice choice = RecommendedChoice(first_row);
    PictureDocument document{PictureDocument::Options(TickingClock())};
    const std::optional<PictureRecord> predicted = document.RecordAfter(choice);
    ASSERT_EQ(document.Generate(choice).result, Result::kDrawn);
    EXPECT_EQ(!document.Record().generations.back().reseeds.empty(), row.reseeds_from_clock);
    EXPECT_EQ(predicted.has_value(), row.kind == PictureKind::kGrid);
    if (predicted) {
      EXPECT_EQ(*predicted, document.Record());
    }
  }
}

TEST(CatalogueTest, FormatsAreFoundByNameAndEnding) {
  for (const PictureFormatInfo& info : kPictureFormats) {
    std::string upper(info.name);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(FormatOfName(upper), info.format);
    EXPECT_EQ(FormatOfFileName("dir.x/picture." + upper), info.format);
    EXPECT_EQ(&FormatInfo(info.format), &info);
  }
  EXPECT_EQ(FormatOfName("x.png"), std::nullopt);
  EXPECT_EQ(FormatOfName(".png"), std::nullopt);
  EXPECT_EQ(FormatOfFileName("png"), std::nullopt);
  EXPECT_EQ(FormatOfFileName("picturepng"), std::nullopt);
  // The longest ending wins.
  EXPECT_EQ(FormatOfFileName("a.Plot.SVG"), PictureFormat::kPlotterSvg);
  EXPECT_EQ(FormatOfFileName("a.plot.svg.png"), PictureFormat::kPng);
  EXPECT_EQ(FormatOfFileName("a.plotsvg"), std::nullopt);
  EXPECT_EQ(FormatList(FormatListing::kNames), "png, bmp, gif, svg or plot.svg");
  EXPECT_EQ(FormatList(FormatListing::kExtensions), ".png, .bmp, .gif, .svg or .plot.svg");
  EXPECT_EQ(NoViewInFormatText(PictureFormat::kSvg),
            "a view is written as PNG, BMP or GIF, not as SVG");
  EXPECT_EQ(NoViewInFormatText(PictureFormat::kPlotterSvg),
            "a view is written as PNG, BMP or GIF, not as plotter SVG");
}

}  // namespace
}  // namespace curvarium
