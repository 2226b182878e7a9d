// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/animation.h"

#include <array>
#include <optional>

#include "document/view_drawing.h"
#include "drawing/colours.h"
#include "drawing/drawing_area.h"

namespace curvarium {

namespace {

// The block that asks viewers to play the animation in a loop: application NETSCAPE2.0, loop
// count 0 for ever.
// No drawing colour has this value: it marks the unused entries of the colour lookup.
constexpr Colour kNoDrawingColour = 0xFFFFFFFF;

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
  // The drawing colours differ in the top bit of each of their three bytes and in bit 1, so
  // those four bits find a colour's palette index; the colour found is checked against it.
  const auto key = [](Colour colour) {
    return ((colour >> 7) & 1) | ((colour >> 14) & 2) | ((colour >> 21) & 4) | (colour & 2) << 2;
  };
  std::array<std::uint8_t, 16> index_of{};
  std::array<Colour, 16> colour_of{};
  colour_of.fill(kNoDrawingColour);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const Colour colour = ToRgb(palette[i]);  // swapping red and blue is its own inverse
    if (colour_of[key(colour)] != kNoDrawingColour) {
      throw GifError("cannot encode the picture as GIF: two drawing colours share a key");
    }
    index_of[key(colour)] = static_cast<std::uint8_t>(i);
    colour_of[key(colour)] = colour;
  }

  IndexedImage image{kSize, kSize, {}, palette};
  image.indices.resize(static_cast<std::size_t>(kSize) * kSize);
  const std::vector<Colour>& pixels = surface.pixels();
  auto index = image.indices.begin();
  bool all_known = true;
  for (int y = 0; y < kSize; ++y) {
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y + kOffset) * surface.width();
    for (auto pixel = row + kOffset; pixel != row + kOffset + kSize; ++pixel) {
      const unsigned k = key(*pixel);
      all_known &= colour_of[k] == *pixel;
      *index++ = index_of[k];
    }
  }
  if (!all_known) {
    throw GifError("cannot encode the picture as GIF: a colour outside the drawing colours");
  }
  return CompressGifFrame(image);
}

CompressedGifFrame AnimationFrameOf(const PictureDocument& document) {
  const std::optional<PlaneView> view = document.View();
  if (!view) return AnimationFrame(document.state().surface);
  const ProgramState& state = document.state();
  // The raster is compressed as its bands are drawn, without a copy of the whole.
  return CompressGifFrame(ViewRows(state.pile, state.random.clock(), *view), AnimationPalette());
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
