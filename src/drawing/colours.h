// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace curvarium {

// Colours are 0x00BBGGRR values throughout the program; they are converted only where pixels
// leave it (screen, files).
using Colour = std::uint32_t;

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kRed = 0x0000FF;
inline constexpr Colour kGreen = 0x008000;
inline constexpr Colour kBlue = 0xFF0000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kGrey = 0x808080;

inline constexpr std::array<Colour, 5> Palette = {kBlack, kRed, kGreen, kBlue, kWhite};

// 0x00BBGGRR to 0x00RRGGBB, the order of image formats and the screen.
constexpr std::uint32_t ToRgb(Colour colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

}  // namespace curvarium
