// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "params/paper_size.h"

namespace curvarium {

// What a file records of how it is printed or plotted, beyond its pixels.
struct FileOptions {
  // The print resolution: a PNG's pHYs chunk, a BMP's header, and the size of a plotter SVG
  // without a paper size (the area's 401 units at this many per inch).
  std::optional<int> dots_per_inch;
  // The sheet a plotter SVG is laid out on, the picture centred inside the margin.
  std::optional<PaperSize> paper;
  double margin_mm = kDefaultMarginMm;
  // A plotter SVG leaves out every pen move and point it already holds in the same colour.
  bool dedupe = false;
  // Only rows first .. end - 1 of the raster, as a band file (PNG or BMP) that JoinPngBands
  // puts together with the others.
  struct RowSpan {
    int first = 0;
    int end = 0;
  };
  std::optional<RowSpan> rows;
};

}  // namespace curvarium
