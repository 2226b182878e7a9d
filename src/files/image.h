// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace curvarium {

// A picture in memory, independent of any file format or toolkit: 0xRRGGBB pixels, row-major
// from the top-left corner (index y * width + x).
struct RgbImage {
  RgbImage() = default;
  RgbImage(int width, int height, std::uint32_t fill = 0xFFFFFF)
      : width(width),
        height(height),
        pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

  bool Contains(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height);
  }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }
  std::uint32_t at(int x, int y) const { return pixels[Index(x, y)]; }
  void set(int x, int y, std::uint32_t rgb) { pixels[Index(x, y)] = rgb; }

  bool operator==(const RgbImage&) const = default;

  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// A picture of at most 256 colours: one palette index per pixel, row-major from the top, and
// the palette of 0xRRGGBB colours.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
  std::vector<std::uint32_t> palette;
};

inline constexpr std::size_t kMaxPaletteSize = 256;

// `image` with a palette of its colours in order of first appearance (row by row from the
// top), or nothing when it has more than 256 colours.
std::optional<IndexedImage> ToIndexed(const RgbImage& image);

// The colours of `image` at every pixel.
RgbImage ToRgbImage(const IndexedImage& image);

}  // namespace curvarium
