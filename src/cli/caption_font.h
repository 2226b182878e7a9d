// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "document/picture_document.h"

namespace curvarium {

// A built-in 5 x 7 pixel font with descenders (cells 6 x 9), so captions look the same on
// every machine without a font installed. Covers letters, digits, blank and . , - : ( );
// anything else is drawn as "?".
inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 9;
inline constexpr int kGlyphAdvance = 6;

// The width in image pixels of `text` drawn with each font pixel `scale` x `scale` pixels.
int CaptionWidth(std::string_view text, int scale);

// Draws `text` with its top-left corner at (left, top), pixels outside the image clipped.
void DrawCaption(RgbImage& image, int left, int top, std::string_view text, int scale,
                 std::uint32_t rgb);

}  // namespace curvarium
