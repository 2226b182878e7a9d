// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/band_join.h"
#include "files/image.h"
#include "files/output_file.h"
#include "files/picture_format.h"
#include "files/png_file.h"
#include "files/svg_recorder.h"
#include "generators/program_state.h"

namespace curvarium {

// Writes the file that shows `state`'s drawing area in `format` to `sink`: the 24-bit BMP that
// "Save" writes, a PNG or a one-frame GIF carrying the picture's examples-log line, or the SVG
// document of `recorder` (which must then be recording `state`). A PNG and an SVG also carry
// the record of the generations on the area. A PNG or BMP records `dots_per_inch` as its print
// resolution when given.
void WritePictureFile(PictureFormat format, const ProgramState& state, const SvgRecorder* recorder,
                      ByteSink& sink, std::optional<int> dots_per_inch = std::nullopt);

// The same for a raster other than the area, such as a view's (BMP, PNG or GIF only): the
// rows are read in order, once for BMP and twice for PNG and GIF (the colour table first). A
// PNG or BMP records `dots_per_inch` as its print resolution when given; a GIF has none.
// The rows of a band of a raster (`band`) go into a PNG with a text saying which they are, so
// that JoinPngBands can put the whole together.
void WriteRowsFile(PictureFormat format, const ImageRows& rows, const ProgramState& state,
                   ByteSink& sink, std::optional<int> dots_per_inch = std::nullopt,
                   const std::optional<BandPlace>& band = std::nullopt);

// The texts of a PNG of `state`'s picture: its examples-log line and the record of its pile.
std::vector<PngText> PngTextsOf(const ProgramState& state);

// The bytes WritePictureFile writes.
std::string PictureFileBytes(PictureFormat format, const ProgramState& state,
                             const SvgRecorder* recorder);

}  // namespace curvarium
