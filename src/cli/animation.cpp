// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/animation.h"

#include <algorithm>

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
  constexpr int kOffset = DrawingArea::kOffset;
  const std::vector<std::uint32_t>& palette = AnimationPalette();
  IndexedImage image{kSize, kSize, {}, palette};
  image.indices.resize(static_cast<std::size_t>(kSize) * kSize);
  const std::vector<Colour>& pixels = surface.pixels();
  // Pictures are mostly long runs of one colour: the index of the pixel before is tried first.
  Colour last_colour = kWhite;
  std::uint8_t last_index = 0;
  auto index = image.indices.begin();
  for (int y = 0; y < kSize; ++y) {
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y + kOffset) * surface.width();
    for (auto pixel = row + kOffset; pixel != row + kOffset + kSize; ++pixel) {
      if (*pixel != last_colour) {
        const auto found = std::find(palette.begin(), palette.end(), ToRgb(*pixel));
        if (found == palette.end()) {
          throw GifError("cannot encode the picture as GIF: a colour outside the drawing colours");
        }
        last_colour = *pixel;
        last_index = static_cast<std::uint8_t>(found - palette.begin());
      }
      *index++ = last_index;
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
