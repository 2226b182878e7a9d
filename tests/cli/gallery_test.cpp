// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/gallery.h"

#include <gtest/gtest.h>

#include "params/recommended_sets.h"
#include "render_process.h"

namespace curvarium {
namespace {

TEST(GalleryTest, SheetHoldsEveryRecommendedSetCaptionedUnderItsTile) {
  ScratchDirectory directory;
  const ProcessResult result =
      RunRender({"--gallery", "gallery.png", "--seed", "12345"}, directory.path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const QImage sheet(QString::fromStdString((directory / "gallery.png").string()));
  ASSERT_FALSE(sheet.isNull());

  // The first row of each type against its independently computed picture.
  for (const int row : {1, 7, 11, 13, 15, 21, 26, 32, 37}) {
    SCOPED_TRACE(row);
    const QRect tile = GalleryTile(row);
    ASSERT_TRUE(sheet.rect().contains(tile));
    char reference[16];
    std::snprintf(reference, sizeof reference, "row%02d.png", row);
    EXPECT_EQ(DescribeDifferences(LoadReferencePicture(reference), DecodeArea(sheet.copy(tile))),
              "");
  }

  // Every tile has a caption below it, and no two tiles overlap.
  for (int row = 1; row <= kRecommendedRowCount; ++row) {
    SCOPED_TRACE(row);
    const QRect tile = GalleryTile(row);
    const QRect band(tile.left(), tile.bottom() + 2, tile.width(), 24);
    ASSERT_TRUE(sheet.rect().contains(band));
    int dark = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
      for (int x = band.left(); x <= band.right(); ++x) dark += qGray(sheet.pixel(x, y)) < 64;
    }
    EXPECT_GT(dark, 50);
    for (int other = 1; other < row; ++other) EXPECT_FALSE(tile.intersects(GalleryTile(other)));
  }
}

}  // namespace
}  // namespace curvarium
