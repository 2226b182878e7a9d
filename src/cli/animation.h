// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "document/picture_document.h"
#include "drawing/client_surface.h"
#include "files/gif_file.h"
#include "files/output_file.h"

namespace curvarium {

// Every colour the drawing area can show, as 0xRRGGBB, white first: the palette of every
// animation, so that no frame loses a colour and every animation has the same colour table.
const std::vector<std::uint32_t>& AnimationPalette();

// The drawing area of `surface` as a frame of an animation, compressed; any thread may call it.
CompressedGifFrame AnimationFrame(const ClientSurface& surface);

// What `document` shows, its area or its view's raster, as a frame of an animation.
CompressedGifFrame AnimationFrameOf(const PictureDocument& document);

// A looping animated GIF written frame by frame as the frames come, into a file beside `path`
// that replaces it only when Finish is done: a failure or an animation left unfinished leaves
// nothing under the name.
class AnimationFile {
 public:
  // Frames of width x height pixels.
  AnimationFile(const std::filesystem::path& path, int delay_ms, int width, int height);

  // A frame, after a comment block holding `comment`.
  void Add(const CompressedGifFrame& frame, std::string_view comment);

  void Finish();

 private:
  OutputFile file_;
  GifWriter writer_;  // after the file it writes to
  int delay_centiseconds_;
};

}  // namespace curvarium
