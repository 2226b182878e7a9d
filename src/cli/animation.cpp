// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/animation.h"

#include "drawing/colours.h"
#include "drawing/drawing_area.h"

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

CompressedGifFrame AnimationFrame(const ClientSurface& surface) {
  constexpr int kSize = DrawingArea::kSize;
  const std::vector<std::uint32_t>& palette = AnimationPalette();
  IndexedImage image{kSize, kSize, {}, palette};
  image.indices.resize(static_cast<std::size_t>(kSize) * kSize);
  std::size_t at = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const std::uint32_t rgb =
          ToRgb(surface.GetPixel(x + DrawingArea::kOffset, y + DrawingArea::kOffset));
      std::size_t index = 0;
      while (index < palette.size() && palette[index] != rgb) ++index;
      if (index == palette.size()) {
        throw GifError("cannot encode the picture as GIF: a colour outside the drawing colours");
      }
      image.indices[at++] = static_cast<std::uint8_t>(index);
    }
  }
  return CompressGifFrame(image);
}

AnimationFile::AnimationFile(const std::filesystem::path& path, int delay_ms)
    : file_(path),
      writer_(file_, DrawingArea::kSize, DrawingArea::kSize, AnimationPalette()),
      // GIF keeps delays in hundredths of a second.
      delay_centiseconds_((delay_ms + 5) / 10) {
  writer_.AddExtension(0xFF, kLoopForEver);
}

void AnimationFile::Add(const CompressedGifFrame& frame, std::string_view comment) {
  writer_.AddComment(comment);
  writer_.AddFrame(frame, delay_centiseconds_);
}

void AnimationFile::Finish() {
  writer_.Finish();
  file_.Commit();
}

}  // namespace curvarium
