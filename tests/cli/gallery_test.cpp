// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/gallery.h"

#include <gtest/gtest.h>

#include "files/png_file.h"
#include "params/recommended_sets.h"
#include "render_process.h"

namespace curvarium {
namespace {

// Renders the gallery sheet once in a scratch folder and checks the decoded picture: sample tiles
// against reference pictures, a caption under every tile, and no overlaps. GalleryTile tells where
// each tile lies, and OnSheet must confirm a rectangle before its pixels are read. The right and
// bottom of a rectangle are its last column and row, hence the strict comparisons.
bool OnSheet(const RgbImage& sheet, const SheetRect& rect) {
  return rect.left >= 0 && rect.top >= 0 && rect.right() < sheet.width &&
         rect.bottom() < sheet.height;
}

// Copies the rectangle to a picture with its own origin, so it can be decoded like a separate
// picture. The rectangle must lie on the sheet.
RgbImage Cut(const RgbImage& sheet, const SheetRect& rect) {
  RgbImage part(rect.width, rect.height);
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) part.set(x, y, sheet.at(rect.left + x, rect.top + y));
  }
  return part;
}

// The mean of the three channels.
int Brightness(std::uint32_t rgb) {
  return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
}

TEST(GalleryTest, SheetHoldsEveryRecommendedSetCaptionedUnderItsTile) {
  ScratchDirectory directory;
  const ProcessResult result =
      RunRender({"--gallery", "gallery.png", "--seed", "12345"}, directory.path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const DecodedPng png = DecodePng(ReadBytes(directory / "gallery.png"));
  const RgbImage& sheet = png.image;
  EXPECT_EQ(png.texts,
            std::vector<PngText>({{"Curvarium", "Recommended sets 1 to 38, seed 12345"}}));

  // The first row of each type against its independently computed picture.
  for (const int row : {1, 7, 11, 13, 15, 21, 26, 32, 37}) {
    SCOPED_TRACE(row);
    const SheetRect tile = GalleryTile(row);
    ASSERT_TRUE(OnSheet(sheet, tile));
    char reference[16];
    // The row number has two digits in the file name, so row 1 reads row01.png.
    std::snprintf(reference, sizeof reference, "row%02d.png", row);
    EXPECT_EQ(DescribeDifferences(LoadReferencePicture(reference), DecodeArea(Cut(sheet, tile))),
              "");
  }

  // Every tile has a caption below it, and no two tiles overlap.
  for (int row = 1; row <= kRecommendedRowCount; ++row) {
    SCOPED_TRACE(row);
    const SheetRect tile = GalleryTile(row);
    // The band leaves one row free below the tile and is 24 rows high.
    const SheetRect band{tile.left, tile.bottom() + 2, tile.width, 24};
    ASSERT_TRUE(OnSheet(sheet, band));
    int dark = 0;
    for (int y = band.top; y <= band.bottom(); ++y) {
      for (int x = band.left; x <= band.right(); ++x) dark += Brightness(sheet.at(x, y)) < 64;
    }
    // This shows only that something dark is drawn there, with a channel mean below 64; the
    // wording is not read.
    EXPECT_GT(dark, 50);
    // Comparing with lower rows only takes each pair once.
    for (int other = 1; other < row; ++other) {
      const SheetRect o = GalleryTile(other);
      EXPECT_TRUE(tile.right() < o.left || o.right() < tile.left || tile.bottom() < o.top ||
                  o.bottom() < tile.top)
          << "overlaps row " << other;
    }
  }
}

}  // namespace
}  // namespace curvarium
