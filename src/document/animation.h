// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "document/picture_document.h"
#include "files/gif_file.h"
#include "files/output_file.h"

namespace curvarium {

inline constexpr int kDefaultFrameDelayMs = 80;
// GIF keeps a frame's delay in hundredths of a second, in 16 bits.
inline constexpr int kLongestFrameDelayMs = 655350;

// Every colour the drawing area can show, as 0xRRGGBB, white first: the palette of every
// animation, so that no frame loses a colour and every animation has the same colour table.
const std::vector<std::uint32_t>& AnimationPalette();

// A raster of drawing colours as a frame of an animation, compressed; any thread may call it.
// A colour outside AnimationPalette raises GifError.
CompressedGifFrame AnimationFrame(const ImageRows& rows);

// What `document` shows, its area or its view's raster, as a frame of an animation.
CompressedGifFrame AnimationFrameOf(const PictureDocument& document);

// A looping animated GIF written to `sink` frame by frame as the frames come.
class GifAnimation {
 public:
  // Frames of width x height pixels, each shown for `delay_ms`.
  GifAnimation(ByteSink& sink, int delay_ms, int width, int height);

  // A frame, after a comment block holding `comment` (the record of what it shows).
  void Add(const CompressedGifFrame& frame, std::string_view comment);

  void Finish();

 private:
  GifWriter writer_;
  int delay_centiseconds_;
};

// A GifAnimation into a file beside `path` that replaces it only when Finish is done: a failure
// or an animation left unfinished leaves nothing under the name.
class AnimationFile {
 public:
  AnimationFile(const std::filesystem::path& path, int delay_ms, int width, int height);

  void Add(const CompressedGifFrame& frame, std::string_view comment) {
    animation_.Add(frame, comment);
  }

  void Finish();

 private:
  OutputFile file_;
  GifAnimation animation_;  // after the file it writes to
};

}  // namespace curvarium
