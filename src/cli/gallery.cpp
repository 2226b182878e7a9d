// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/gallery.h"

#include <algorithm>
#include <array>

#include "cli/caption_font.h"
#include "cli/render.h"
#include "document/catalogue.h"
#include "document/outcome_text.h"
#include "document/picture_document.h"

namespace curvarium {

namespace {

constexpr int kTileSize = kAreaUnits + 2;  // the picture in a one-pixel frame
constexpr int kGap = 16;
constexpr int kCaptionScale = 2;
constexpr int kCaptionTopMargin = 6;
constexpr int kCaptionHeight = kCaptionTopMargin + kGlyphHeight * kCaptionScale + 4;
// A cell is a tile with the gap to its right and below it. With a 401-pixel picture the tile is
// 403 pixels wide and the cell 419.
constexpr int kCellWidth = kTileSize + kGap;
constexpr int kCellHeight = kTileSize + kCaptionHeight + kGap;

constexpr std::uint32_t kSheetColour = 0xF2F2F2;
constexpr std::uint32_t kFrameColour = 0x9A9A9A;
constexpr std::uint32_t kCaptionColour = 0x202020;

// One line of tiles per picture type, its rows from the left; as many columns as the type
// with the most rows needs.
struct Layout {
  struct Place {
    int line = 0;
    int column = 0;
  };
  std::array<Place, kRecommendedRowCount> places{};
  int columns = 0;
};

// Works out the places once, on the first call, and hands out the same layout from then on, so the
// sheet's size and the tiles' positions agree.
const Layout& SheetLayout() {
  static const Layout layout = [] {
    Layout built;
    std::array<int, kPictureTypeCount> used{};
    for (int row = 1; row <= kRecommendedRowCount; ++row) {
      const auto type = static_cast<std::size_t>(RequestForRow(row).picture_type.value_or(0));
      built.places[static_cast<std::size_t>(row - 1)] = {static_cast<int>(type), used[type]++};
      // Read after the increment, so it is the number of tiles on the line and not the last
      // column's index.
      built.columns = std::max(built.columns, used[type]);
    }
    return built;
  }();
  return layout;
}

// The framed tile of a row: the picture and its one-pixel frame.
SheetRect FramedTile(int row_number) {
  // Rows count from 1. A row number outside the table makes at() throw std::out_of_range instead
  // of reading a wrong place.
  const Layout::Place& place = SheetLayout().places.at(static_cast<std::size_t>(row_number - 1));
  // The leading gap is the sheet's left and top margin: column 0 starts at pixel 16 and column 1
  // at 16 + 419 = 435.
  return {kGap + place.column * kCellWidth, kGap + place.line * kCellHeight, kTileSize, kTileSize};
}

void FillRect(RgbImage& image, const SheetRect& rect, std::uint32_t rgb) {
  // right() and bottom() are the last pixels inside the rectangle, hence the <= in both loops.
  for (int y = rect.top; y <= rect.bottom(); ++y) {
    for (int x = rect.left; x <= rect.right(); ++x) image.set(x, y, rgb);
  }
}

void CopyImage(RgbImage& target, int left, int top, const RgbImage& source) {
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) target.set(left + x, top + y, source.at(x, y));
  }
}

}  // namespace

Gallery RenderGallery(std::uint32_t seed) {
  Gallery gallery;
  gallery.sheet = RgbImage(kGap + SheetLayout().columns * kCellWidth,
                           kGap + kPictureTypeCount * kCellHeight, kSheetColour);

  for (int row = 1; row <= kRecommendedRowCount; ++row) {
    const PictureRequest request = RequestForRow(row);
    PictureDocument document({SeedClock(seed), false});
    const GenerateOutcome outcome = document.Draw(RequestStep(request));
    if (outcome.result != GenerateOutcome::Result::kDrawn) {
      gallery.errors.push_back("Row " + std::to_string(row) + ": " + OutcomeText(outcome));
    }

    const SheetRect tile = FramedTile(row);
    FillRect(gallery.sheet, tile, kFrameColour);
    const SheetRect picture = GalleryTile(row);
    CopyImage(gallery.sheet, picture.left, picture.top, document.Pixels());

    const std::string caption =
        std::to_string(row) + " " +
        std::string(kPictureTypeNames[static_cast<std::size_t>(*request.picture_type)]);
    DrawCaption(gallery.sheet, tile.left + (kTileSize - CaptionWidth(caption, kCaptionScale)) / 2,
                tile.bottom() + 1 + kCaptionTopMargin, caption, kCaptionScale, kCaptionColour);
  }
  return gallery;
}

// Takes the frame off again: the first tile starts at (16, 16) and its picture at (17, 17).
// RenderGallery places the pictures by this too.
SheetRect GalleryTile(int row_number) {
  const SheetRect framed = FramedTile(row_number);
  return {framed.left + 1, framed.top + 1, framed.width - 2, framed.height - 2};
}

}  // namespace curvarium
