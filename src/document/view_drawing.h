// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/random_source.h"
#include "document/pile_drawing.h"
#include "files/image.h"
#include "generators/band_draws.h"
#include "params/picture_record.h"
#include "params/view.h"

namespace curvarium {

// Rows of a view drawn at once are bounded by this many pixels, so a poster's memory stays
// near this band whatever its size.
inline constexpr std::size_t kViewBandPixels = std::size_t{1} << 22;

// The generations of `record` drawn again through `view` on a fresh program, as the window
// would draw them on a white area, on rows first_row .. first_row + rows - 1 of the view's
// raster. The reseeds come from the record; `clock` only stands in for one a record lacks.
// `check` is called between the generations and as the canvas's poll. Bands of one raster
// drawn one after another may share `band_draws`, so that a band need not compute the rows
// above it again.
RgbImage DrawnThroughView(const PictureRecord& record, const TimeOfDayClock& clock,
                          const PlaneView& view, int first_row, int rows,
                          const DrawingCheck& check = {}, BandDraws* band_draws = nullptr);

// The whole raster of a view kept from one generation to the next: each generation added is
// drawn once onto it, so that after the generations of a pile it shows what DrawnThroughView
// shows for the pile, without drawing the pile again. It holds the raster whole, four bytes a
// pixel.
class KeptViewRaster : public ImageRows {
 public:
  KeptViewRaster(const PlaneView& view, TimeOfDayClock clock);
  ~KeptViewRaster() override;
  KeptViewRaster(const KeptViewRaster&) = delete;
  KeptViewRaster& operator=(const KeptViewRaster&) = delete;

  // Draws a recorded generation (its seed, pen and reseeds) over what the raster shows.
  GenerateOutcome Add(const GenerationRecord& generation);

  int width() const override;
  int height() const override;
  void ReadRow(int y, std::uint32_t* row) const override;

 private:
  struct Drawing;
  std::unique_ptr<Drawing> drawing_;
};

// The raster of a view, drawn band by band as an encoder asks for its rows. A raster of more
// than one band keeps the rows read so far as indices into their colours, a byte a pixel in a
// temporary file, while there are at most 256 of them, so an encoder that reads the rows twice,
// such as PNG's and GIF's (the colour table first), draws each band once and holds one band in
// memory; with more colours, or no temporary file to be had, a band is drawn again when a row
// outside the one held is asked for.
class ViewRows : public ImageRows {
 public:
  // `check` is called before each band, between its generations and as its poll.
  ViewRows(PictureRecord record, TimeOfDayClock clock, const PlaneView& view,
           std::size_t band_pixels = kViewBandPixels, DrawingCheck check = {})
      : ViewRows(std::move(record), std::move(clock), view, 0, view.height(), band_pixels,
                 std::move(check)) {}
  // Only rows first_row .. first_row + rows - 1 of the raster, as rows 0 .. rows - 1.
  ViewRows(PictureRecord record, TimeOfDayClock clock, const PlaneView& view, int first_row,
           int rows, std::size_t band_pixels = kViewBandPixels, DrawingCheck check = {});
  int width() const override { return view_.width(); }
  int height() const override { return rows_; }
  void ReadRow(int y, std::uint32_t* row) const override;

  // Bands drawn so far.
  int bands_drawn() const { return bands_drawn_; }

 private:
  PictureRecord record_;
  TimeOfDayClock clock_;
  DrawingCheck check_;
  PlaneView view_;
  int first_row_;
  int rows_;
  int band_rows_;
  mutable RgbImage band_;
  mutable BandDraws band_draws_;
  mutable int band_first_row_ = -1;
  mutable int bands_drawn_ = 0;
  // Rows 0 .. kept_rows_ - 1 as indices into kept_colours_, while keeping goes on.
  struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  mutable std::unique_ptr<std::FILE, CloseFile> kept_indices_;
  mutable std::vector<std::uint8_t> index_row_;
  mutable std::vector<std::uint32_t> kept_colours_;
  mutable int kept_rows_ = 0;
  mutable bool keeping_ = true;

  void Keep(int y, const std::uint32_t* row) const;
  void StopKeeping() const;
};

}  // namespace curvarium
