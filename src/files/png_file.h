// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/image.h"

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
std::string EncodePng(const ImageRows& rows, const std::vector<PngText>& texts);
std::string EncodePng(const RgbImage& image, const std::vector<PngText>& texts);

struct DecodedPng {
  RgbImage image;              // colours only: transparency is dropped
  std::vector<PngText> texts;  // every text chunk, in file order
};

// Any PNG file's image and text chunks.
DecodedPng DecodePng(std::string_view bytes);

// Every text chunk of a PNG file, in file order, wherever it stands; the image data is checked
// but not kept.
std::vector<PngText> ReadPngTexts(std::string_view bytes);

}  // namespace curvarium
