// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <string_view>
#include <variant>

#include "files/picture_source.h"
#include "files/png_file.h"

namespace curvarium {
namespace {

constexpr std::size_t kHeaderChunkEnd = 8 + 25;  // the signature and the header chunk
constexpr std::string_view kOwnKeys[] = {"Curvarium", "Curvarium-Record"};

std::string BigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// A chunk as it stands in a file: length, type, data and CRC.
std::string Chunk(std::string_view type, std::string_view data) {
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  return BigEndian(static_cast<std::uint32_t>(data.size())) + std::string(type) +
         std::string(data) + BigEndian(static_cast<std::uint32_t>(crc));
}

std::string Compressed(std::string_view text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 9);
  out.resize(size);
  return out;
}

std::string ZtxtChunk(std::string_view key, std::string_view text) {
  return Chunk("zTXt", std::string(key) + '\0' + '\0' + Compressed(text));
}

std::string ItxtChunk(std::string_view key, std::string_view text) {
  // Compressed with method 0, language "en", no translated key.
  return Chunk("iTXt", std::string(key) + std::string("\0\x01\0en\0\0", 7) + Compressed(text));
}

// A small picture of this program with `chunks` placed right after its header chunk.
std::string PngWith(const std::string& chunks) {
  RgbImage image(3, 2);
  const std::string png = EncodePng(image, {{"Title", "a picture"}});
  return png.substr(0, kHeaderChunkEnd) + chunks + png.substr(kHeaderChunkEnd);
}

// What reading the texts kept gives: "key=text" each, or the refusal.
std::string Texts(const std::string& png) {
  try {
    std::string shown;
    for (const PngText& text : ReadPngTexts(png, kOwnKeys)) {
      shown += text.key + "=" + (text.text.size() > 20 ? "(long)" : text.text) + ";";
    }
    return shown;
  } catch (const PngError& error) {
    return std::string("refused: ") + error.what();
  }
}

TEST(PngTextsTest, OnlyTheProgramsOwnTextsAreKeptWithinTheirBounds) {
  const std::string big(20 << 20, 'x');
  const std::string near_bound(7 << 20, 'x');
  struct Case {
    const char* name;
    std::string chunks;
    std::string expected;
  };
  const Case cases[] = {
      {"every kind of text chunk",
       Chunk("tEXt", std::string("Curvarium\0line", 14)) + ZtxtChunk("Curvarium-Record", "rec") +
           ItxtChunk("Curvarium", "intl"),
       "Curvarium=line;Curvarium-Record=rec;Curvarium=intl;"},
      // Other programs' texts are passed over uninflated, however large they would grow.
      {"large foreign texts", ZtxtChunk("Comment", big) + ItxtChunk("Curvarium-Recordx", big), ""},
      {"one text beyond its bound", ZtxtChunk("Curvarium-Record", big),
       "refused: a PNG text chunk inflates to more than 8 MiB"},
      {"texts beyond their total",
       ZtxtChunk("Curvarium", near_bound) + ZtxtChunk("Curvarium", near_bound) +
           ZtxtChunk("Curvarium", near_bound),
       "refused: the PNG's text chunks inflate to more than 16 MiB"},
      {"texts up to their total",
       ZtxtChunk("Curvarium", near_bound) + ZtxtChunk("Curvarium-Record", near_bound),
       "Curvarium=(long);Curvarium-Record=(long);"},
      {"a compressed text cut short",
       Chunk("zTXt", std::string("Curvarium\0\0", 11) + Compressed("line").substr(0, 5)),
       "refused: damaged PNG text chunk Curvarium"},
      {"an unknown compression method",
       Chunk("zTXt", std::string("Curvarium\0\x01", 11) + Compressed("line")),
       "refused: damaged PNG text chunk Curvarium"},
      {"a kept key with no text after it", Chunk("tEXt", "Curvarium"),
       "refused: damaged PNG text chunk Curvarium"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Texts(PngWith(c.chunks)), c.expected) << c.name;
  }
}

// The image data is passed over: data that cannot be inflated hides no text behind it, and
// neither would data that inflates to gigabytes.
TEST(PngTextsTest, TextsAreFoundWithoutInflatingTheImage) {
  const std::string png = PngWith("");
  const std::size_t end_chunk = png.size() - 12;
  const std::string record =
      "curvarium-record/1 type=corners scheme=inorder a=\"1\" b=\"2\" c=\"3\" d=\"4\" M=\"5\" "
      "N=\"13\" start-seed=0 pen=400,401";
  const std::string broken_image = png.substr(0, kHeaderChunkEnd) +
                                   Chunk("IDAT", "not a zlib stream") +
                                   ZtxtChunk("Curvarium-Record", record) + png.substr(end_chunk);
  EXPECT_EQ(Texts(broken_image), "Curvarium-Record=(long);");
  EXPECT_THROW(DecodePng(broken_image), PngError);
  const PictureSource source = ReadPictureSource(broken_image);
  EXPECT_EQ(WriteRecordLine(std::get<PictureRecord>(source)), record);

  // A damaged chunk anywhere, the image data too, is still found by its CRC.
  std::string damaged_image = broken_image;
  damaged_image[kHeaderChunkEnd + 8] ^= 1;
  EXPECT_EQ(Texts(damaged_image), "refused: IDAT: CRC error");
  EXPECT_EQ(Texts(png.substr(0, 8) + png.substr(kHeaderChunkEnd)),
            "refused: damaged PNG file: no header chunk first");
}

TEST(PngTextsTest, SourcesBeyondABoundAreRefusedNamingIt) {
  const std::string png = PngWith(ZtxtChunk("Curvarium-Record", std::string(9 << 20, ' ')));
  try {
    ReadPictureSource(png);
    ADD_FAILURE() << "accepted";
  } catch (const SourceError& error) {
    EXPECT_STREQ(error.what(), "a PNG text chunk inflates to more than 8 MiB");
  }
}

}  // namespace
}  // namespace curvarium
