// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/image.h"
#include "files/output_file.h"

struct GifFileType;

namespace curvarium {

// A GIF that could not be made; the text says why.
class GifError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GifWriterState;

// The pixels of one frame compressed ahead of time by CompressGifFrame, which may run on any
// thread, so that the frames of an animation can be compressed at once and added in order.
struct CompressedGifFrame {
  int width = 0;
  int height = 0;
  std::size_t palette_size = 0;  // of the palette the indices refer to
  int code_size = 0;             // the compression's starting code size
  // The compressed data blocks, each with its length byte first, as giflib reads them.
  std::vector<std::string> blocks;
};

// `image`'s pixels compressed as a GIF frame for a writer with the same palette size.
CompressedGifFrame CompressGifFrame(const IndexedImage& image);
// The same for rows read one at a time in the colours of `palette`, so that no copy of the
// image is made; a colour outside the palette raises GifError.
CompressedGifFrame CompressGifFrame(const ImageRows& rows,
                                    const std::vector<std::uint32_t>& palette);

// Writes a GIF file to `sink` as it is made: the header, the screen of width x height pixels
// and its palette (at most 256 colours, shared by every frame) at construction, then frames
// and extension blocks in the order they are added, then the trailer at Finish. Failures
// raise the sink's own error, or GifError. Destroyed without Finish, the file is left
// unfinished.
class GifWriter {
 public:
  GifWriter(ByteSink& sink, int width, int height, const std::vector<std::uint32_t>& palette);
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // A frame covering the whole screen: one palette index per pixel, row-major from the top.
  // With a delay (in hundredths of a second, at most 65535) it is preceded by a graphics
  // control block holding it.
  void AddFrame(const std::vector<std::uint8_t>& indices, int delay_centiseconds = 0);

  // The same with rows read one at a time, each colour that of its palette entry (a colour
  // outside the palette raises GifError); the bytes are those of the indices of the colours.
  void AddFrame(const ImageRows& rows, int delay_centiseconds = 0);

  // The same with pixels compressed by CompressGifFrame for a palette of this writer's size;
  // the bytes are those AddFrame writes for the same indices.
  void AddFrame(const CompressedGifFrame& frame, int delay_centiseconds = 0);

  // An extension block with function code `code` (0xFE a comment, 0xFF an application's)
  // made of `blocks`, each of 1 to 255 bytes.
  void AddExtension(int code, const std::vector<std::string>& blocks);

  // A comment block holding `text`.
  void AddComment(std::string_view text);

  void Finish();

 private:
  GifFileType* Gif();  // giflib's handle, until Finish
  void AddDelay(int delay_centiseconds);
  void Check(int result);

  std::unique_ptr<GifWriterState> state_;
};

// `image` as a GIF file of one frame, after a comment block holding `comment` unless it is
// empty.
std::string EncodeGif(const IndexedImage& image, std::string_view comment = {});
// The same for rows read once, in the colours of `palette`, written to `sink` as they come.
void WriteGif(const ImageRows& rows, const std::vector<std::uint32_t>& palette,
              std::string_view comment, ByteSink& sink);

}  // namespace curvarium
