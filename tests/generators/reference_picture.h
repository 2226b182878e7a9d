// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "files/image.h"
#include "generators/program_state.h"

namespace curvarium {

// A 401 x 401 picture in 0x00BBGGRR colours, row-major (index y * 401 + x).
struct AreaPicture {
  std::vector<Colour> pixels;
  bool empty() const { return pixels.empty(); }
  Colour at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * 401 + x]; }
};

// An image's pixels in area form (empty when it is not 401 x 401).
AreaPicture DecodeArea(const RgbImage& image);

// A reference picture from tests/data/reference (empty when it cannot be read).
AreaPicture LoadReferencePicture(const std::string& file_name);

// The drawing area as the surface shows it.
AreaPicture ShownArea(const ProgramState& state);

// A readable account of the differing pixels ("" when equal): their count and the first few.
std::string DescribeDifferences(const AreaPicture& expected, const AreaPicture& actual);

// A fresh program as after start-up and the first paint: white area, seed 0, idle, every clock
// reseed giving `seed`.
struct FreshProgram {
  explicit FreshProgram(std::uint32_t seed = 12345);
  ProgramState state;
};

}  // namespace curvarium
