// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/animation.h"

#include <string>

namespace curvarium {

namespace {

// The block that asks viewers to play the animation in a loop: application NETSCAPE2.0, loop
// count 0 for ever.
const std::vector<std::string> kLoopForEver = {"NETSCAPE2.0", std::string("\x01\x00\x00", 3)};

}  // namespace

const std::vector<std::uint32_t>& AnimationPalette() {
  // The white of an empty area, the five colours generators draw in, and the value 3 that
  // "Groups" gives a drawing unit past the last group.
  static const std::vector<std::uint32_t> palette = {
      ToRgb(kWhite), ToRgb(kBlack), ToRgb(kRed), ToRgb(kGreen), ToRgb(kBlue), ToRgb(Colour{3})};
  return palette;
}

CompressedGifFrame AnimationFrame(const ImageRows& rows) {
  return CompressGifFrame(rows, AnimationPalette());
}

CompressedGifFrame AnimationFrameOf(const PictureDocument& document) {
  // A view's raster is compressed as its bands are drawn, without a copy of the whole.
  return AnimationFrame(*document.RowReader());
}

GifAnimation::GifAnimation(ByteSink& sink, int delay_ms, int width, int height)
    : writer_(sink, width, height, AnimationPalette()),
      // GIF keeps delays in hundredths of a second.
      delay_centiseconds_((delay_ms + 5) / 10) {
  writer_.AddExtension(0xFF, kLoopForEver);
}

void GifAnimation::Add(const CompressedGifFrame& frame, std::string_view comment) {
  writer_.AddComment(comment);
  writer_.AddFrame(frame, delay_centiseconds_);
}

void GifAnimation::Finish() {
  writer_.Finish();
}

AnimationFile::AnimationFile(const std::filesystem::path& path, int delay_ms, int width, int height)
    : file_(path), animation_(file_, delay_ms, width, height) {}

void AnimationFile::Finish() {
  animation_.Finish();
  file_.Commit();
}

}  // namespace curvarium
