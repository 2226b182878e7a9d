// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/output_file.h"

namespace curvarium {

// The key of the PNG text chunk that says which rows of which raster a band file holds.
inline constexpr const char* kPngBandKey = "Curvarium-Band";

// Rows first .. end - 1 of a raster of width x height pixels.
struct BandPlace {
  int first = 0;
  int end = 0;
  int width = 0;
  int height = 0;
  bool operator==(const BandPlace&) const = default;
};

// "rows 0:4096 of 16384x16384", and back; nothing when the text is not of that form or the
// rows are not within the raster.
std::string BandText(const BandPlace& band);
std::optional<BandPlace> ParseBandText(std::string_view text);

// Bands that cannot be joined, or a band file that cannot be read; the text says which file
// and why, after "--join: ".
class BandJoinError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Joins PNG band files (given in any order) into the PNG of the whole raster they are bands
// of, with the texts and the resolution of the bands, written to `sink` as it is made: the
// same bytes as the whole picture's PNG. The bands are checked before anything is written:
// each must be a band file, all of one picture (the same texts, resolution and raster), and
// together they must cover the raster's rows once each. Each band is read twice, a row at a
// time (the colour table first), so memory holds a row and not the picture. Raises
// BandJoinError, or the sink's own error.
void JoinPngBands(std::span<const std::filesystem::path> bands, ByteSink& sink);

}  // namespace curvarium
