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

// An image read one row at a time, top row first, so that an encoder needs no copy of it.
class ImageRows {
 public:
  virtual ~ImageRows() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Puts the width() pixels of row y, 0xRRGGBB, into `row`.
  virtual void ReadRow(int y, std::uint32_t* row) const = 0;
};

// The rows of an image in memory.
class RgbImageRows : public ImageRows {
 public:
  explicit RgbImageRows(const RgbImage& image) : image_(image) {}
  int width() const override { return image_.width; }
  int height() const override { return image_.height; }
  void ReadRow(int y, std::uint32_t* row) const override;

 private:
  const RgbImage& image_;
};

// Rows first .. first + count - 1 of other rows, as rows 0 .. count - 1.
class RowRange : public ImageRows {
 public:
  RowRange(const ImageRows& rows, int first, int count)
      : rows_(rows), first_(first), count_(count) {}
  int width() const override { return rows_.width(); }
  int height() const override { return count_; }
  void ReadRow(int y, std::uint32_t* row) const override { rows_.ReadRow(first_ + y, row); }

 private:
  const ImageRows& rows_;
  int first_;
  int count_;
};

inline constexpr std::size_t kMaxPaletteSize = 256;

// The colours of an image in order of first appearance (row by row from the top), or nothing
// when it has more than 256.
std::optional<std::vector<std::uint32_t>> PaletteOf(const ImageRows& rows);

// The index of each colour in a palette of at most 256 distinct colours.
class PaletteIndex {
 public:
  explicit PaletteIndex(const std::vector<std::uint32_t>& palette) : palette_(palette) {}
  // The index of `colour`, which must be in the palette.
  std::uint8_t operator()(std::uint32_t colour);

 private:
  const std::vector<std::uint32_t>& palette_;
  // Pictures come in runs of one colour: the last colour is looked up once per run.
  std::uint32_t last_colour_ = 0;
  std::uint8_t last_index_ = 0;
  bool have_last_ = false;
};

// `image` with a palette of its colours in order of first appearance (row by row from the
// top), or nothing when it has more than 256 colours.
std::optional<IndexedImage> ToIndexed(const RgbImage& image);

// The colours of `image` at every pixel.
RgbImage ToRgbImage(const IndexedImage& image);

}  // namespace curvarium
