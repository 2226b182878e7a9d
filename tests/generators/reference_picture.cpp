// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_picture.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "files/png_file.h"
#include "generators/driver.h"

namespace curvarium {

AreaPicture DecodeArea(const RgbImage& image) {
  AreaPicture picture;
  // Any other size yields a picture with no pixels, which callers detect with empty().
  if (image.width != 401 || image.height != 401) return picture;
  picture.pixels.resize(401 * 401);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const std::uint32_t rgb = image.pixels[i];
    // Swaps red and blue and clears the top byte: 0x112233 becomes 0x332211.
    picture.pixels[i] = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  }
  return picture;
}

AreaPicture LoadReferencePicture(const std::string& file_name) {
  std::ifstream in(std::string(CURVARIUM_TEST_DATA_DIR) + "/reference/" + file_name,
                   std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    return DecodeArea(DecodePng(bytes).image);
  } catch (const PngError&) {
    // A file that is no valid PNG gives an empty picture rather than an exception, so the test
    // using it can fail with the file's name.
    return {};
  }
}

AreaPicture ShownArea(const ProgramState& state) {
  AreaPicture picture;
  picture.pixels.resize(401 * 401);
  for (int y = 0; y < 401; ++y) {
    for (int x = 0; x < 401; ++x) {
      picture.pixels[static_cast<std::size_t>(y) * 401 + x] = state.area.ShownPixel(x, y);
    }
  }
  return picture;
}

std::string DescribeDifferences(const AreaPicture& expected, const AreaPicture& actual) {
  if (expected.pixels.size() != actual.pixels.size()) return "pictures of different sizes";
  std::ostringstream out;
  int count = 0;
  for (int y = 0; y < 401; ++y) {
    for (int x = 0; x < 401; ++x) {
      if (expected.at(x, y) == actual.at(x, y)) continue;
      // Counting goes on after the fifth difference, so the total is right although only five are
      // listed.
      if (++count <= 5) {
        // The stream returns to decimal after the colours, or the next coordinates would come out
        // in hex.
        out << " (" << x << "," << y << ") expected " << std::hex << expected.at(x, y) << " got "
            << actual.at(x, y) << std::dec;
      }
    }
  }
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ:" + out.str();
}

// The clock copies seed, because it can be read after the constructor's parameter is gone.
FreshProgram::FreshProgram(std::uint32_t seed) : state([seed] { return seed; }) {
  StartLikeTheWindow(state);
}

}  // namespace curvarium
