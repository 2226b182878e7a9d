// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/image.h"

#include <algorithm>

namespace curvarium {

// Converts pictures between 0xRRGGBB pixels and one-byte palette indices. ToIndexed goes over the
// pixels twice: PaletteOf gathers the distinct colours through the row interface, then
// PaletteIndex turns each pixel into its position in that palette. ToRgbImage goes back by looking
// each index up.
void RgbImageRows::ReadRow(int y, std::uint32_t* row) const {
  const auto first = image_.pixels.begin() + static_cast<std::ptrdiff_t>(image_.Index(0, y));
  std::copy(first, first + image_.width, row);
}

std::optional<std::vector<std::uint32_t>> PaletteOf(const ImageRows& rows) {
  std::vector<std::uint32_t> palette;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(rows.width()));
  std::uint32_t last_colour = 0;
  bool have_last = false;
  for (int y = 0; y < rows.height(); ++y) {
    rows.ReadRow(y, row.data());
    for (const std::uint32_t colour : row) {
      // Skips the search within a run. have_last is needed because a first black pixel equals the
      // initial last_colour of 0 and must still be added.
      if (have_last && colour == last_colour) continue;
      if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
        // The 257th distinct colour ends the scan; 256 still fit byte indices 0 to 255.
        if (palette.size() == kMaxPaletteSize) return std::nullopt;
        palette.push_back(colour);
      }
      last_colour = colour;
      have_last = true;
    }
  }
  return palette;
}

std::uint8_t PaletteIndex::operator()(std::uint32_t colour) {
  if (!have_last_ || colour != last_colour_) {
    last_index_ = static_cast<std::uint8_t>(std::find(palette_.begin(), palette_.end(), colour) -
                                            palette_.begin());
    last_colour_ = colour;
    have_last_ = true;
  }
  return last_index_;
}

std::optional<IndexedImage> ToIndexed(const RgbImage& image) {
  std::optional<std::vector<std::uint32_t>> palette = PaletteOf(RgbImageRows(image));
  if (!palette) return std::nullopt;
  IndexedImage indexed{image.width, image.height, {}, std::move(*palette)};
  indexed.indices.reserve(image.pixels.size());
  // `index` refers to indexed.palette, so the palette must already be in place and stay unchanged
  // during the loop.
  PaletteIndex index(indexed.palette);
  for (const std::uint32_t colour : image.pixels) indexed.indices.push_back(index(colour));
  return indexed;
}

RgbImage ToRgbImage(const IndexedImage& image) {
  RgbImage rgb(image.width, image.height);
  for (std::size_t i = 0; i < image.indices.size(); ++i) {
    rgb.pixels[i] = image.palette[image.indices[i]];
  }
  return rgb;
}

}  // namespace curvarium
