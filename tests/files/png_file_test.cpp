// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace curvarium {
namespace {

// An image of `colours` different colours in runs along its rows.
RgbImage ImageOfColours(int width, int height, int colours) {
  RgbImage image(width, height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // Three neighbouring pixels share one k, and runs carry on across row ends. All the colours
    // appear only if there are enough runs: 40 x 30 pixels make 400 runs, which is enough for 257
    // colours.
    const auto k = static_cast<std::uint32_t>((i / 3) % static_cast<std::size_t>(colours));
    // The multiplier is odd, so different k below 2^24 stay different within 24 bits, and the XOR
    // keeps them apart. For example, k = 0 gives 0x00F0F0 and k = 1 gives 0x01F2F3.
    image.pixels[i] = (0x010203u * k ^ 0x00F0F0u) & 0xFFFFFFu;
  }
  return image;
}

std::uint8_t ColourType(const std::string& png) {
  // The signature takes 8 bytes, the chunk's length and type 8, width and height 8 and the bit
  // depth 1, which puts the colour type at offset 25.
  return static_cast<std::uint8_t>(png.at(25));  // in the header chunk, which comes first
}

// libpng hands each piece of output to this callback; the pointer it gets back is the string
// passed to png_set_write_fn.
void AppendTo(png_structp png, png_bytep data, size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// The chunk borrows the strings of its argument, so they must outlive its use. The casts are there
// because png_text has no const members.
png_text TextChunk(const PngText& text, int compression) {
  png_text chunk{};
  chunk.compression = compression;
  chunk.key = const_cast<char*>(text.key.c_str());
  chunk.text = const_cast<char*>(text.text.c_str());
  chunk.text_length = text.text.size();
  return chunk;
}

// A PNG made with libpng as other programs make them: interlaced 8-bit RGB with an alpha
// channel, one text chunk ahead of the image data and a compressed and an international one
// behind it. libpng's errors end the test program; the input is always valid.
std::string ForeignPng(const RgbImage& image, const std::vector<PngText>& texts) {
  // Four bytes per pixel, with an alpha of 0x80. The reading test expects the plain RGB values
  // back, so a decoder that blended the pixels with a background would fail it.
  std::vector<png_byte> data;
  for (const std::uint32_t rgb : image.pixels) {
    data.insert(data.end(), {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                             static_cast<png_byte>(rgb), 0x80});
  }
  std::vector<png_bytep> rows;
  // The pointers lead into data, which must not grow from here on.
  for (int y = 0; y < image.height; ++y) rows.push_back(data.data() + y * image.width * 4);
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendTo, nullptr);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_text before = TextChunk(texts.at(0), PNG_TEXT_COMPRESSION_NONE);
  png_set_text(png, info, &before, 1);
  // The order of calls places the texts: png_write_info writes the one set before it ahead of the
  // image, and png_write_end writes those set afterwards.
  png_write_info(png, info);
  // This call makes all the interlacing passes itself, which is why it needs every row at once.
  png_write_image(png, rows.data());
  png_text after[] = {TextChunk(texts.at(1), PNG_TEXT_COMPRESSION_zTXt),
                      TextChunk(texts.at(2), PNG_ITXT_COMPRESSION_NONE)};
  png_set_text(png, info, after, 2);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PngFileTest, PicturesComeBackPixelForPixelWithOrWithoutAColourTable) {
  struct Case {
    const char* name;
    RgbImage image;
    std::uint8_t colour_type;  // 3 with a colour table, 2 without
  };
  // A PNG colour table holds at most 256 entries, so the cases with 256 and 257 colours stand on
  // either side of the switch from type 3 to type 2.
  const Case cases[] = {
      {"area of five colours", ImageOfColours(401, 401, 5), 3},
      {"one pixel", ImageOfColours(1, 1, 1), 3},
      {"256 colours", ImageOfColours(40, 30, 256), 3},
      {"257 colours", ImageOfColours(40, 30, 257), 2},
      {"a colour per pixel", ImageOfColours(300, 200, 1 << 20), 2},
  };
  const std::vector<PngText> texts = {{"Curvarium", "(7,  7.000000, ...),"}, {"Comment", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string png = EncodePng(c.image, texts);
    EXPECT_EQ(ColourType(png), c.colour_type);
    const DecodedPng decoded = DecodePng(png);
    EXPECT_TRUE(decoded.image == c.image);
    EXPECT_EQ(decoded.texts, texts);
    // The reader that returns only texts must agree with the full decoder, including the order and
    // the empty text.
    EXPECT_EQ(ReadPngTexts(png), texts);
  }

  // A palette in any order: the file keeps the caller's.
  const IndexedImage indexed{2, 2, {1, 0, 0, 1}, {0x112233, 0xFFFFFF}};
  const DecodedPng decoded = DecodePng(EncodePng(indexed, {}));
  // Index 1 is white and comes first. Reordering the palette without adjusting the indices would
  // swap the two colours here.
  EXPECT_EQ(decoded.image.pixels,
            (std::vector<std::uint32_t>{0xFFFFFF, 0x112233, 0x112233, 0xFFFFFF}));
  EXPECT_TRUE(decoded.texts.empty());
}

TEST(PngFileTest, TextChunksAreReadWhereverTheyStandInFilesOfOtherMakers) {
  // Neither side is a multiple of 8, so the interlacing pattern is cut off at the right and bottom
  // edges.
  const RgbImage image = ImageOfColours(37, 23, 9);
  const std::vector<PngText> texts = {
      {"Title", "before the image"},
      {"Curvarium", std::string(3000, 'x') + " compressed, behind the image"},
      {"Author", "international, behind the image"}};
  const std::string png = ForeignPng(image, texts);
  EXPECT_EQ(ReadPngTexts(png), texts);
  const DecodedPng decoded = DecodePng(png);
  EXPECT_TRUE(decoded.image == image);
  EXPECT_EQ(decoded.texts, texts);
}

TEST(PngFileTest, FilesThatAreNotWholePngsAreRefusedWithTheReason) {
  const std::string png = EncodePng(ImageOfColours(64, 64, 3), {{"Curvarium", "line"}});
  std::string bad_header_crc = png;
  // The CRC begins at 8 + 4 + 4 + 13 = 29, behind the signature, length, type and header data.
  // Flipping a bit is certain to change the byte, whatever it was.
  bad_header_crc[29] ^= 1;  // the first byte of the header chunk's CRC
  // The end chunk is 12 bytes: length, type and CRC with no data between them. Without it both
  // readers must refuse, though the image and text are complete.
  const struct {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"empty", "", "not a PNG file"},
      {"a GIF", "GIF89a\x01\x00\x01\x00", "not a PNG file"},
      {"signature only", png.substr(0, 8), "truncated PNG file"},
      {"cut in the header", png.substr(0, 20), "truncated PNG file"},
      {"cut in the image data", png.substr(0, png.size() / 2), "truncated PNG file"},
      {"no end chunk", png.substr(0, png.size() - 12), "truncated PNG file"},
      {"damaged header", bad_header_crc, "IHDR: CRC error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool texts_only : {false, true}) {
      try {
        texts_only ? ReadPngTexts(c.bytes) : DecodePng(c.bytes).texts;
        ADD_FAILURE() << "accepted";
      } catch (const PngError& error) {
        EXPECT_EQ(std::string(error.what()), c.error);
      }
    }
  }
}

TEST(PngFileTest, WhatCannotBeEncodedIsAnError) {
  const RgbImage image = ImageOfColours(4, 4, 2);
  // PNG keys are 1 to 79 bytes long, so the first two keys lie just outside that range. The
  // explicit length 3 keeps the zero byte inside the last text, where a plain literal would end at
  // it.
  const PngText texts[] = {
      {"", "text"}, {std::string(80, 'k'), "text"}, {"Key", std::string("a\0b", 3)}};
  for (const PngText& text : texts) {
    EXPECT_THROW(EncodePng(image, {text}), PngError) << text.key.size();
  }
  EXPECT_EQ(ReadPngTexts(EncodePng(image, {{std::string(79, 'k'), ""}})),
            std::vector<PngText>({{std::string(79, 'k'), ""}}));
  EXPECT_THROW(EncodePng(RgbImage(0, 5), {}), PngError);
}

// Rows given a band at a time make the picture's PNG in 24-bit colour, with its texts; rows
// beyond the picture, too few rows and a failing sink are errors.
TEST(PngFileTest, RowsWrittenAsTheyComeMakeThePicture) {
  const RgbImage image = ImageOfColours(37, 23, 5);
  const std::vector<PngText> texts = {{"Curvarium", "line"}, {"Curvarium-Record", "record"}};
  StringSink sink;
  PngRowWriter writer(37, 23, texts, sink);
  const std::span<const std::uint32_t> pixels(image.pixels);
  for (int first = 0; first < 23; first += 5) {
    const int count = std::min(5, 23 - first);
    writer.WriteRows(
        pixels.subspan(static_cast<std::size_t>(first) * 37, static_cast<std::size_t>(count) * 37));
  }
  EXPECT_THROW(writer.WriteRows(pixels.first(37)), PngError);
  writer.Finish();
  const std::string png = sink.TakeBytes();
  EXPECT_EQ(ColourType(png), 2);
  const DecodedPng decoded = DecodePng(png);
  EXPECT_TRUE(decoded.image == image);
  EXPECT_EQ(decoded.texts, texts);

  StringSink short_sink;
  PngRowWriter short_writer(37, 23, texts, short_sink);
  short_writer.WriteRows(pixels.first(37 * 3));
  EXPECT_THROW(short_writer.Finish(), PngError);
  EXPECT_THROW(PngRowWriter(0, 5, texts, short_sink), PngError);
  EXPECT_THROW(PngRowWriter(5, 5, {{"", "no key"}}, short_sink), PngError);

  // The sink's own error comes through, and the writer then takes nothing more.
  struct FullSink : ByteSink {
    std::size_t room = 0;
    void Write(std::string_view bytes) override {
      if (bytes.size() > room) throw std::runtime_error("disk full");
      room -= bytes.size();
    }
  } full;
  full.room = png.size() - 1;  // the end does not fit
  EXPECT_THROW(
      {
        PngRowWriter failing(37, 23, texts, full);
        failing.WriteRows(pixels);
        failing.Finish();
      },
      std::runtime_error);
  // A sink that fails on the header: the constructor raises its error and frees what it made
  // (the sanitizer build's leak check sees the rest).
  full.room = 0;
  EXPECT_THROW(PngRowWriter(37, 23, texts, full), std::runtime_error);
}

}  // namespace
}  // namespace curvarium
