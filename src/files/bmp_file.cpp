// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/bmp_file.h"

#include <cstdint>

namespace curvarium {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kPixelsPerMetre = 3937;

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string EncodeBmp(const RgbImage& image) {
  const auto width = static_cast<std::uint32_t>(image.width);
  const auto height = static_cast<std::uint32_t>(image.height);
  const std::uint32_t row_size = (width * 3 + 3) / 4 * 4;
  const std::uint32_t pixel_offset = kFileHeaderSize + kInfoHeaderSize;
  const std::uint32_t image_size = row_size * height;

  std::string out;
  out.reserve(pixel_offset + image_size);
  out += "BM";
  PutLittleEndian(out, pixel_offset + image_size, 4);
  PutLittleEndian(out, 0, 4);  // reserved
  PutLittleEndian(out, pixel_offset, 4);

  PutLittleEndian(out, kInfoHeaderSize, 4);
  PutLittleEndian(out, width, 4);
  PutLittleEndian(out, height, 4);  // positive: the first row in the file is the bottom one
  PutLittleEndian(out, 1, 2);       // planes
  PutLittleEndian(out, kBitsPerPixel, 2);
  PutLittleEndian(out, 0, 4);  // no compression
  PutLittleEndian(out, image_size, 4);
  PutLittleEndian(out, kPixelsPerMetre, 4);
  PutLittleEndian(out, kPixelsPerMetre, 4);
  PutLittleEndian(out, 0, 4);  // colours used: none, there is no colour table
  PutLittleEndian(out, 0, 4);  // important colours: all

  const std::uint32_t padding = row_size - width * 3;
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t rgb = image.at(x, y);
      out += static_cast<char>(rgb & 0xFF);
      out += static_cast<char>((rgb >> 8) & 0xFF);
      out += static_cast<char>((rgb >> 16) & 0xFF);
    }
    out.append(padding, '\0');
  }
  return out;
}

}  // namespace curvarium
