// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/view_drawing.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "document/pile_drawing.h"
#include "generators/driver.h"
#include "generators/view_canvas.h"

namespace curvarium {

RgbImage DrawnThroughView(const PictureRecord& record, const TimeOfDayClock& clock,
                          const PlaneView& view, int first_row, int rows, const DrawingCheck& check,
                          BandDraws* band_draws) {
  ProgramState state(clock);
  StartLikeTheWindow(state);
  ViewCanvas canvas(view, first_row, rows);
  if (check) canvas.set_poll(check);
  state.target = &canvas;
  if (band_draws != nullptr) band_draws->StartBand();
  state.band_draws = band_draws;
  DrawPile(state, ReplaySteps(record), PileStop::kAtRefusal, check);
  RgbImage image;
  image.width = view.width();
  image.height = rows;
  image.pixels.reserve(canvas.surface().pixels().size());
  for (const Colour colour : canvas.surface().pixels()) image.pixels.push_back(ToRgb(colour));
  return image;
}

struct KeptViewRaster::Drawing {
  Drawing(const PlaneView& view, TimeOfDayClock clock) : state(std::move(clock)), canvas(view) {
    StartLikeTheWindow(state);
    state.target = &canvas;
  }
  ProgramState state;
  ViewCanvas canvas;
};

KeptViewRaster::KeptViewRaster(const PlaneView& view, TimeOfDayClock clock)
    : drawing_(std::make_unique<Drawing>(view, std::move(clock))) {}

KeptViewRaster::~KeptViewRaster() = default;

GenerateOutcome KeptViewRaster::Add(const GenerationRecord& generation) {
  DrawStep step;
  step.generation = generation;
  step.replay = true;
  step.recorded_reseeds = true;
  return DrawOneStep(drawing_->state, step);
}

int KeptViewRaster::width() const {
  return drawing_->canvas.view().width();
}

int KeptViewRaster::height() const {
  return drawing_->canvas.view().height();
}

void KeptViewRaster::ReadRow(int y, std::uint32_t* row) const {
  const std::vector<Colour>& pixels = drawing_->canvas.surface().pixels();
  const auto first = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width();
  std::transform(first, first + width(), row, [](Colour colour) { return ToRgb(colour); });
}

ViewRows::ViewRows(PictureRecord record, TimeOfDayClock clock, const PlaneView& view, int first_row,
                   int rows, std::size_t band_pixels, DrawingCheck check)
    : record_(std::move(record)),
      clock_(std::move(clock)),
      check_(std::move(check)),
      view_(view),
      first_row_(first_row),
      rows_(rows),
      band_rows_(static_cast<int>(
          std::clamp<std::size_t>(band_pixels / static_cast<std::size_t>(view.width()), 1,
                                  static_cast<std::size_t>(rows)))) {}

void ViewRows::ReadRow(int y, std::uint32_t* row) const {
  const auto width = static_cast<std::size_t>(view_.width());
  if (y < kept_rows_) {
    const auto offset = static_cast<off_t>(static_cast<std::size_t>(y) * width);
    if (::fseeko(kept_indices_.get(), offset, SEEK_SET) == 0 &&
        std::fread(index_row_.data(), 1, width, kept_indices_.get()) == width) {
      for (std::size_t x = 0; x < width; ++x) row[x] = kept_colours_[index_row_[x]];
      return;
    }
    StopKeeping();  // the rows are drawn again instead
  }
  if (band_first_row_ < 0 || y < band_first_row_ || y >= band_first_row_ + band_.height) {
    band_first_row_ = y / band_rows_ * band_rows_;
    const int rows = std::min(band_rows_, rows_ - band_first_row_);
    band_ = RgbImage();
    if (check_) check_();
    band_ = DrawnThroughView(record_, clock_, view_, first_row_ + band_first_row_, rows, check_,
                             &band_draws_);
    ++bands_drawn_;
  }
  const std::uint32_t* from = &band_.pixels[band_.Index(0, y - band_first_row_)];
  std::copy(from, from + band_.width, row);
  // One band is held as it is; only a raster of several is kept.
  if (keeping_ && y == kept_rows_ && band_rows_ < rows_) Keep(y, row);
}

void ViewRows::Keep(int y, const std::uint32_t* row) const {
  const auto width = static_cast<std::size_t>(view_.width());
  if (!kept_indices_) {
    kept_indices_.reset(std::tmpfile());
    if (!kept_indices_) return StopKeeping();
    index_row_.resize(width);
  }
  std::size_t last = 0;
  for (std::size_t x = 0; x < width; ++x) {
    // Pictures come in runs of one colour: the last one found is tried first.
    if (kept_colours_.empty() || kept_colours_[last] != row[x]) {
      last = static_cast<std::size_t>(
          std::find(kept_colours_.begin(), kept_colours_.end(), row[x]) - kept_colours_.begin());
      if (last == kept_colours_.size()) {
        if (kept_colours_.size() == kMaxPaletteSize) return StopKeeping();
        kept_colours_.push_back(row[x]);
      }
    }
    index_row_[x] = static_cast<std::uint8_t>(last);
  }
  const auto offset = static_cast<off_t>(static_cast<std::size_t>(y) * width);
  if (::fseeko(kept_indices_.get(), offset, SEEK_SET) != 0 ||
      std::fwrite(index_row_.data(), 1, width, kept_indices_.get()) != width) {
    return StopKeeping();
  }
  kept_rows_ = y + 1;
}

void ViewRows::StopKeeping() const {
  keeping_ = false;
  kept_rows_ = 0;
  kept_indices_.reset();
  index_row_ = {};
  kept_colours_ = {};
}

}  // namespace curvarium
