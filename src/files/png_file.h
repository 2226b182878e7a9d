// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/image.h"
#include "files/output_file.h"

namespace curvarium {

// The key of the PNG text chunk that carries a picture's examples-log line.
inline constexpr const char* kPngTextKey = "Curvarium";

// A text chunk: a key of 1 to 79 Latin-1 characters and its text. Chunks are written
// uncompressed; compressed and international ones are read too.
struct PngText {
  std::string key;
  std::string text;
  bool operator==(const PngText&) const = default;
};

// A PNG that could not be made or read; the text says why ("not a PNG file", "truncated PNG
// file", or the reason the PNG library gives), without a file name.
class PngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `image` as a PNG file with 8 bits per pixel and its palette as the colour table, the text
// chunks ahead of the image data. The same image gives the same bytes on every run.
std::string EncodePng(const IndexedImage& image, const std::vector<PngText>& texts);

// `rows` as a PNG file: with a colour table when the image has at most 256 colours (a picture
// has a handful, and PNG then needs a third of the room and time), otherwise 24-bit colour.
// With `dots_per_inch`, the print resolution goes into a pHYs chunk (in pixels per metre).
std::string EncodePng(const ImageRows& rows, const std::vector<PngText>& texts,
                      std::optional<int> dots_per_inch = std::nullopt);
// The same written to `sink` as it is made, reading the rows twice (the colour table first).
// A failure of the sink raises the sink's own error.
void WritePng(const ImageRows& rows, const std::vector<PngText>& texts,
              std::optional<int> dots_per_inch, ByteSink& sink);
// The same with the resolution as the pHYs chunk holds it, pixels per metre (none when 0).
void WritePngAtResolution(const ImageRows& rows, const std::vector<PngText>& texts,
                          std::uint32_t pixels_per_metre, ByteSink& sink);
// A PNG written as its rows come, for a raster drawn elsewhere a band at a time, so that
// memory holds a row and not the picture: 24-bit colour (the colours are not all known before
// the last row), the texts ahead of the image data, each piece of the file given to `sink` as
// it is made. Rows go in order from the top, 0xRRGGBB per pixel; Finish writes the end once
// every row is in. Raises PngError, or the sink's own error; after one the writer takes
// nothing more.
class PngRowWriter {
 public:
  PngRowWriter(int width, int height, const std::vector<PngText>& texts, ByteSink& sink);
  ~PngRowWriter();
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  int width() const;
  int height() const;
  int rows_written() const;
  // Whole rows: a multiple of width() pixels, no more than the rows left.
  void WriteRows(std::span<const std::uint32_t> pixels);
  void Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The pixels per metre a PNG records for `dots_per_inch`.
std::uint32_t PixelsPerMetre(int dots_per_inch);
std::string EncodePng(const RgbImage& image, const std::vector<PngText>& texts);

struct DecodedPng {
  RgbImage image;              // colours only: transparency is dropped
  std::vector<PngText> texts;  // every text chunk, in file order
};

// Any PNG file's image and text chunks.
DecodedPng DecodePng(std::string_view bytes);

// The text chunks of a PNG file whose keys are among `keys` (all of them when `keys` is empty),
// in file order, wherever they stand. The chunk list is walked with every CRC checked; the image
// data is not inflated, and only the chunks kept are, within the bounds of input_limits.h, beyond
// which the file is refused. A damaged text chunk that is kept is refused too.
std::vector<PngText> ReadPngTexts(std::string_view bytes,
                                  std::span<const std::string_view> keys = {});

}  // namespace curvarium
