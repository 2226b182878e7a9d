// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/gallery.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "cli/caption_font.h"
#include "cli/picture_files.h"
#include "cli/render.h"
#include "drawing/drawing_area.h"
#include "generators/driver.h"
#include "params/picture_names.h"
#include "params/recommended_sets.h"

namespace curvarium {

namespace {

constexpr int kTileSize = DrawingArea::kSize + 2;  // the picture in a one-pixel frame
constexpr int kGap = 16;
constexpr int kCaptionScale = 2;
constexpr int kCaptionTopMargin = 6;
constexpr int kCaptionHeight = kCaptionTopMargin + kGlyphHeight * kCaptionScale + 4;
constexpr int kCellWidth = kTileSize + kGap;
constexpr int kCellHeight = kTileSize + kCaptionHeight + kGap;

constexpr QRgb kSheetColour = 0xFFF2F2F2;
constexpr QRgb kFrameColour = 0xFF9A9A9A;
constexpr QRgb kCaptionColour = 0xFF202020;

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

const Layout& SheetLayout() {
  static const Layout layout = [] {
    Layout built;
    std::array<int, kPictureTypeCount> used{};
    for (int row = 1; row <= kRecommendedRowCount; ++row) {
      const auto type = static_cast<std::size_t>(RequestForRow(row).picture_type.value_or(0));
      built.places[static_cast<std::size_t>(row - 1)] = {static_cast<int>(type), used[type]++};
      built.columns = std::max(built.columns, used[type]);
    }
    return built;
  }();
  return layout;
}

// The framed tile of a row: the picture and its one-pixel frame.
QRect FramedTile(int row_number) {
  const Layout::Place& place = SheetLayout().places.at(static_cast<std::size_t>(row_number - 1));
  return {kGap + place.column * kCellWidth, kGap + place.line * kCellHeight, kTileSize, kTileSize};
}

void FillRect(QImage& image, const QRect& rect, QRgb colour) {
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::fill(line + rect.left(), line + rect.right() + 1, colour);
  }
}

void CopyImage(QImage& target, QPoint at, const QImage& source) {
  for (int y = 0; y < source.height(); ++y) {
    std::memcpy(target.scanLine(at.y() + y) + at.x() * sizeof(QRgb), source.constScanLine(y),
                static_cast<std::size_t>(source.width()) * sizeof(QRgb));
  }
}

}  // namespace

Gallery RenderGallery(std::uint32_t seed) {
  Gallery gallery;
  gallery.sheet = QImage(kGap + SheetLayout().columns * kCellWidth,
                         kGap + kPictureTypeCount * kCellHeight, QImage::Format_RGB32);
  gallery.sheet.fill(kSheetColour);

  for (int row = 1; row <= kRecommendedRowCount; ++row) {
    const PictureRequest request = RequestForRow(row);
    ProgramState state(RenderClock(seed));
    StartLikeTheWindow(state);
    const GenerateOutcome outcome = DrawPicture(state, request);
    if (outcome.result != GenerateOutcome::Result::kDrawn) {
      gallery.errors.push_back("Row " + std::to_string(row) + ": " + outcome.message);
    }

    const QRect tile = FramedTile(row);
    FillRect(gallery.sheet, tile, kFrameColour);
    CopyImage(gallery.sheet, GalleryTile(row).topLeft(),
              AreaImage(state.surface).convertToFormat(QImage::Format_RGB32));

    const std::string caption =
        std::to_string(row) + " " +
        std::string(kPictureTypeNames[static_cast<std::size_t>(*request.picture_type)]);
    DrawCaption(gallery.sheet, tile.left() + (kTileSize - CaptionWidth(caption, kCaptionScale)) / 2,
                tile.bottom() + 1 + kCaptionTopMargin, caption, kCaptionScale, kCaptionColour);
  }
  gallery.sheet = WithFewestColours(gallery.sheet);
  return gallery;
}

QRect GalleryTile(int row_number) {
  return FramedTile(row_number).adjusted(1, 1, -1, -1);
}

}  // namespace curvarium
