// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/image.h"

#include <algorithm>

namespace curvarium {

std::optional<IndexedImage> ToIndexed(const RgbImage& image) {
  IndexedImage indexed{image.width, image.height, {}, {}};
  indexed.indices.resize(image.pixels.size());
  // Pictures come in long runs of one colour; the last colour's index is looked up only once
  // per run.
  std::uint32_t last_colour = 0;
  std::uint8_t last_index = 0;
  bool have_last = false;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const std::uint32_t colour = image.pixels[i];
    if (!have_last || colour != last_colour) {
      const auto index = static_cast<std::size_t>(
          std::find(indexed.palette.begin(), indexed.palette.end(), colour) -
          indexed.palette.begin());
      if (index == indexed.palette.size()) {
        if (index == kMaxPaletteSize) return std::nullopt;
        indexed.palette.push_back(colour);
      }
      last_index = static_cast<std::uint8_t>(index);
      last_colour = colour;
      have_last = true;
    }
    indexed.indices[i] = last_index;
  }
  return indexed;
}

RgbImage ToRgbImage(const IndexedImage& image) {
  RgbImage rgb(image.width, image.height);
  for (std::size_t i = 0; i < image.indices.size(); ++i)
    rgb.pixels[i] = image.palette[image.indices[i]];
  return rgb;
}

}  // namespace curvarium
