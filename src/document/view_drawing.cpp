// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/view_drawing.h"

#include <algorithm>
#include <utility>

#include "document/pile_drawing.h"
#include "generators/driver.h"
#include "generators/view_canvas.h"

namespace curvarium {

// Draws a record's pile again through a view, either whole or in bands of rows. ViewRows serves
// single rows from the band it last drew, drawing another when a row lies outside it, and keeps
// finished rows as palette indices so that a second pass need not draw again.
RgbImage DrawnThroughView(const PictureRecord& record, const TimeOfDayClock& clock,
                          const PlaneView& view, int first_row, int rows) {
  ProgramState state(clock);
  StartLikeTheWindow(state);
  ViewCanvas canvas(view, first_row, rows);
  state.canvas = &canvas;
  DrawPile(state, ReplaySteps(record), PileStop::kAtRefusal);
  RgbImage image;
  image.width = view.width();
  image.height = rows;
  image.pixels.reserve(canvas.surface().pixels().size());
  for (const Colour colour : canvas.surface().pixels()) image.pixels.push_back(ToRgb(colour));
  return image;
}

// A band is as many whole rows as band_pixels holds, at least 1 and at most the height: 1000
// pixels at width 400 give 2 rows, at width 2000 the quotient 0 is raised to 1.
ViewRows::ViewRows(PictureRecord record, TimeOfDayClock clock, const PlaneView& view,
                   std::size_t band_pixels)
    : record_(std::move(record)),
      clock_(std::move(clock)),
      view_(view),
      band_rows_(static_cast<int>(
          std::clamp<std::size_t>(band_pixels / static_cast<std::size_t>(view.width()), 1,
                                  static_cast<std::size_t>(view.height())))) {}

void ViewRows::ReadRow(int y, std::uint32_t* row) const {
  if (y < kept_rows_) {
    const std::uint8_t* index = &kept_indices_[static_cast<std::size_t>(y) * view_.width()];
    for (int x = 0; x < view_.width(); ++x) row[x] = kept_colours_[index[x]];
    return;
  }
  if (band_first_row_ < 0 || y < band_first_row_ || y >= band_first_row_ + band_.height) {
    // Bands start at multiples of band_rows_: with 3 rows to a band, row 7 starts one at row 6,
    // and a height of 8 cuts it to 2 rows.
    band_first_row_ = y / band_rows_ * band_rows_;
    const int rows = std::min(band_rows_, view_.height() - band_first_row_);
    // Lets go of the old band's pixels before the new band is drawn, so the two are not held
    // together.
    band_ = RgbImage();
    band_ = DrawnThroughView(record_, clock_, view_, band_first_row_, rows);
    ++bands_drawn_;
  }
  const std::uint32_t* from = &band_.pixels[band_.Index(0, y - band_first_row_)];
  std::copy(from, from + band_.width, row);
  // Rows are kept without gaps from row 0; one read out of turn is served but not kept.
  if (keeping_ && y == kept_rows_) Keep(y, row);
}

void ViewRows::Keep(int y, const std::uint32_t* row) const {
  kept_indices_.resize(static_cast<std::size_t>(y + 1) * view_.width());
  std::uint8_t* index = &kept_indices_[static_cast<std::size_t>(y) * view_.width()];
  std::size_t last = 0;
  for (int x = 0; x < view_.width(); ++x) {
    // Pictures come in runs of one colour: the last one found is tried first.
    if (kept_colours_.empty() || kept_colours_[last] != row[x]) {
      last = static_cast<std::size_t>(
          std::find(kept_colours_.begin(), kept_colours_.end(), row[x]) - kept_colours_.begin());
      if (last == kept_colours_.size()) {
        if (kept_colours_.size() == kMaxPaletteSize) {
          // One colour too many for the palette: the kept rows are dropped, and rows come from
          // bands again.
          keeping_ = false;
          kept_rows_ = 0;
          kept_indices_ = {};
          kept_colours_ = {};
          return;
        }
        kept_colours_.push_back(row[x]);
      }
    }
    index[x] = static_cast<std::uint8_t>(last);
  }
  // Counted only when the whole row is stored.
  kept_rows_ = y + 1;
}

}  // namespace curvarium
