// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/bmp_file.h"

#include <cstdint>
#include <vector>

namespace curvarium {

namespace {

// Encodes rows of pixels as an uncompressed 24-bit BMP. WriteBmp builds the 54 header bytes in one
// string, then sends the sink one padded row at a time, so it holds a single row whatever the
// height. RowSize and FileSize give the sizes both to the header and to EncodeBmp, which collects
// the same bytes in memory.
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kPixelsPerMetre = 3937;

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  // Lowest byte first: 3937 is 0x0F61, so four bytes give 61 0F 00 00.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t RowSize(const ImageRows& rows) {
  // Rounds up to a multiple of four: 401 pixels take 1203 bytes and are stored in 1204.
  return (static_cast<std::uint32_t>(rows.width()) * 3 + 3) / 4 * 4;
}

std::uint32_t FileSize(const ImageRows& rows) {
  // For 401 x 401 pixels this is 54 + 1204 * 401 = 482858.
  return kFileHeaderSize + kInfoHeaderSize +
         RowSize(rows) * static_cast<std::uint32_t>(rows.height());
}

}  // namespace

void WriteBmp(const ImageRows& rows, ByteSink& sink, std::optional<int> dots_per_inch) {
  const auto width = static_cast<std::uint32_t>(rows.width());
  const auto height = static_cast<std::uint32_t>(rows.height());
  const std::uint32_t row_size = RowSize(rows);
  const std::uint32_t pixel_offset = kFileHeaderSize + kInfoHeaderSize;

  std::string header;
  header += "BM";
  PutLittleEndian(header, FileSize(rows), 4);
  PutLittleEndian(header, 0, 4);  // reserved
  PutLittleEndian(header, pixel_offset, 4);

  PutLittleEndian(header, kInfoHeaderSize, 4);
  PutLittleEndian(header, width, 4);
  PutLittleEndian(header, height, 4);  // positive: the first row in the file is the bottom one
  PutLittleEndian(header, 1, 2);       // planes
  PutLittleEndian(header, kBitsPerPixel, 2);
  PutLittleEndian(header, 0, 4);  // no compression
  PutLittleEndian(header, row_size * height, 4);
  const std::uint32_t pixels_per_metre =
      dots_per_inch ? static_cast<std::uint32_t>((*dots_per_inch * 10000LL + 127) / 254)
                    : kPixelsPerMetre;
  PutLittleEndian(header, pixels_per_metre, 4);
  PutLittleEndian(header, pixels_per_metre, 4);
  PutLittleEndian(header, 0, 4);  // colours used: none, there is no colour table
  PutLittleEndian(header, 0, 4);  // important colours: all
  sink.Write(header);

  std::vector<std::uint32_t> pixels(width);
  std::string row(row_size, '\0');  // the padding stays zero
  for (int y = rows.height() - 1; y >= 0; --y) {
    rows.ReadRow(y, pixels.data());
    for (std::uint32_t x = 0; x < width; ++x) {
      row[3 * x] = static_cast<char>(pixels[x] & 0xFF);
      row[3 * x + 1] = static_cast<char>((pixels[x] >> 8) & 0xFF);
      row[3 * x + 2] = static_cast<char>((pixels[x] >> 16) & 0xFF);
    }
    sink.Write(row);
  }
}

std::string EncodeBmp(const ImageRows& rows) {
  StringSink sink;
  sink.Reserve(FileSize(rows));
  WriteBmp(rows, sink);
  return sink.TakeBytes();
}

}  // namespace curvarium
