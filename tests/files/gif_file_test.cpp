// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gif_file.h"

#include <gtest/gtest.h>

#include <numeric>
#include <tuple>

#include "files/picture_decoders.h"

namespace curvarium {
namespace {

// Encodes known pictures as GIF, decodes them with giflib and compares indices, palette, delays
// and extension blocks with what went in. EncodeGif makes a one-frame file in one call, while
// GifWriter takes size and palette at construction and then extensions and frames in file order,
// up to Finish. A string sink keeps the bytes for DecodeGif, and a sink with limited room shows
// that write errors reach the caller.
IndexedImage Stripes(int width, int height, int colours) {
  IndexedImage image{width, height, {}, {}};
  // Counting from 1 keeps black out of the palette, so the black padding of a colour table stands
  // apart: k = 1 gives 0x102030 and k = 5 gives 0x50A0F0. The mask drops what overflows 24 bits: k
  // = 16 gives 0x020300.
  for (int k = 1; k <= colours; ++k) {
    image.palette.push_back(0x102030u * static_cast<std::uint32_t>(k) & 0xFFFFFFu);
  }
  // Runs of seven pixels carry on over row ends: with width 10, pixels 7 to 13 share index 1
  // across the first two rows.
  for (int i = 0; i < width * height; ++i) {
    image.indices.push_back(static_cast<std::uint8_t>((i / 7) % colours));
  }
  return image;
}

std::string Joined(const std::vector<std::string>& blocks) {
  return std::accumulate(blocks.begin(), blocks.end(), std::string());
}

TEST(GifFileTest, OneFrameAfterItsCommentDecodesToThePicture) {
  const IndexedImage image = Stripes(401, 401, 5);
  // 15 characters, 600 sevens and 2 more make 617 bytes, which split into blocks of 255, 255 and
  // 107.
  const std::string comment = "(4, 43.000000, " + std::string(600, '7') + "),";
  const std::optional<DecodedGif> gif = DecodeGif(EncodeGif(image, comment));
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->version, "GIF89a");
  EXPECT_EQ(gif->width, 401);
  EXPECT_EQ(gif->height, 401);
  // A colour table has a power of two entries: the five colours, then black.
  std::vector<std::uint32_t> table = image.palette;
  table.resize(8, 0x000000);
  EXPECT_EQ(gif->palette, table);
  ASSERT_EQ(gif->frames.size(), 1u);
  const DecodedGif::Frame& frame = gif->frames[0];
  EXPECT_EQ(std::tie(frame.left, frame.top, frame.width, frame.height),
            std::make_tuple(0, 0, 401, 401));
  EXPECT_FALSE(frame.own_palette);
  EXPECT_TRUE(frame.indices == image.indices);
  EXPECT_EQ(frame.delay, -1);  // no graphics control block
  ASSERT_EQ(frame.extensions.size(), 1u);
  EXPECT_EQ(frame.extensions[0].code, 0xFE);
  EXPECT_EQ(frame.extensions[0].blocks.size(), 3u);  // 255 bytes at most per block
  EXPECT_EQ(Joined(frame.extensions[0].blocks), comment);
  EXPECT_TRUE(gif->trailing_extensions.empty());

  const std::optional<DecodedGif> plain = DecodeGif(EncodeGif(image));
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->frames.at(0).extensions.empty());
}

TEST(GifFileTest, FramesFollowOneAnotherWithTheirDelaysAndBlocks) {
  const IndexedImage first = Stripes(10, 6, 3);
  IndexedImage second = first;
  std::reverse(second.indices.begin(), second.indices.end());
  // The explicit length keeps the two zero bytes; a plain literal would end at the first of them.
  const std::vector<std::string> loop = {"NETSCAPE2.0", std::string("\x01\x00\x00", 3)};

  StringSink sink;
  GifWriter writer(sink, 10, 6, first.palette);
  writer.AddExtension(0xFF, loop);
  writer.AddFrame(first.indices, 10);
  writer.AddFrame(second.indices);
  // Extensions belong to the next frame added, so this comment lands on the third frame; the later
  // one has no frame to follow and ends up in the trailing list.
  writer.AddComment("last");
  // The delay is clamped, not cut to 16 bits, which would turn 100000 into 34464.
  writer.AddFrame(first.indices, 100000);
  writer.AddComment("after the frames");
  writer.Finish();

  const std::optional<DecodedGif> gif = DecodeGif(sink.bytes());
  ASSERT_TRUE(gif);
  std::vector<std::uint32_t> table = first.palette;
  table.push_back(0x000000);
  EXPECT_EQ(gif->palette, table);
  ASSERT_EQ(gif->frames.size(), 3u);
  EXPECT_TRUE(gif->frames[0].indices == first.indices);
  EXPECT_TRUE(gif->frames[1].indices == second.indices);
  EXPECT_TRUE(gif->frames[2].indices == first.indices);
  EXPECT_EQ(gif->frames[0].delay, 10);
  EXPECT_EQ(gif->frames[1].delay, -1);
  EXPECT_EQ(gif->frames[2].delay, 65535);  // the most a graphics control block holds
  ASSERT_EQ(gif->frames[0].extensions.size(), 2u);
  EXPECT_EQ(gif->frames[0].extensions[0], (DecodedGif::Extension{0xFF, loop}));
  EXPECT_EQ(gif->frames[2].extensions.at(0), (DecodedGif::Extension{0xFE, {"last"}}));
  EXPECT_EQ(gif->trailing_extensions,
            std::vector<DecodedGif::Extension>({{0xFE, {"after the frames"}}}));
}

// Frames compressed ahead, as the workers of an animation do, make the very bytes of frames
// compressed by the writer, for small and large palettes and pictures.
TEST(GifFileTest, FramesCompressedAheadGiveTheSameBytes) {
  for (const auto& [width, height, colours] :
       {std::tuple{10, 6, 2}, std::tuple{401, 401, 6}, std::tuple{300, 200, 200}}) {
    SCOPED_TRACE(colours);
    const IndexedImage first = Stripes(width, height, colours);
    IndexedImage second = first;
    std::reverse(second.indices.begin(), second.indices.end());

    StringSink direct_sink;
    GifWriter direct(direct_sink, width, height, first.palette);
    direct.AddFrame(first.indices, 8);
    direct.AddFrame(second.indices);
    direct.Finish();

    StringSink ahead_sink;
    GifWriter ahead(ahead_sink, width, height, first.palette);
    ahead.AddFrame(CompressGifFrame(first), 8);
    ahead.AddFrame(CompressGifFrame(second));
    ahead.Finish();
    EXPECT_EQ(ahead_sink.bytes(), direct_sink.bytes());

    // Rows read one at a time in the palette's colours give the same bytes as their indices.
    const RgbImage second_colours = ToRgbImage(second);
    StringSink rows_sink;
    GifWriter from_rows(rows_sink, width, height, first.palette);
    from_rows.AddFrame(RgbImageRows(ToRgbImage(first)), 8);
    from_rows.AddFrame(CompressGifFrame(RgbImageRows(second_colours), first.palette));
    from_rows.Finish();
    EXPECT_EQ(rows_sink.bytes(), direct_sink.bytes());
    const std::optional<DecodedGif> gif = DecodeGif(ahead_sink.bytes());
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->frames.size(), 2u);
    EXPECT_TRUE(gif->frames[1].indices == second.indices);
  }

  // The code size follows the palette's size, so a frame fits only a writer of that size.
  StringSink sink;
  GifWriter writer(sink, 10, 6, Stripes(10, 6, 5).palette);
  EXPECT_THROW(writer.AddFrame(CompressGifFrame(Stripes(10, 6, 3))), GifError);
  EXPECT_THROW(writer.AddFrame(CompressGifFrame(Stripes(10, 5, 5))), GifError);
  // A colour outside the palette has no index.
  RgbImage stranger = ToRgbImage(Stripes(10, 6, 5));
  stranger.set(9, 5, 0xABCDEF);
  EXPECT_THROW(writer.AddFrame(RgbImageRows(stranger)), GifError);
}

// Takes `room` bytes, then fails like a full disk.
class FullSink : public ByteSink {
 public:
  explicit FullSink(std::size_t room) : room_(room) {}
  void Write(std::string_view bytes) override {
    // The test comes before the subtraction, so room_ cannot wrap below zero; a write that fits
    // exactly still passes.
    if (bytes.size() > room_) throw OutputError("cannot write full.gif: No space left on device");
    room_ -= bytes.size();
  }

 private:
  std::size_t room_;
};

TEST(GifFileTest, FailuresOfTheSinkAndMisuseAreErrors) {
  const IndexedImage image = Stripes(401, 401, 5);
  const std::size_t size = EncodeGif(image).size();
  // Short of the header, of the image data, and of the last byte, the trailer.
  for (const std::size_t room : {std::size_t{0}, std::size_t{10}, size / 2, size - 1}) {
    SCOPED_TRACE(room);
    FullSink sink(room);
    try {
      // The room decides whether the constructor, AddFrame or Finish throws, so all three stand in
      // the try block.
      GifWriter writer(sink, 401, 401, image.palette);
      writer.AddFrame(image.indices);
      writer.Finish();
      ADD_FAILURE() << "no error";
    } catch (const OutputError& error) {
      EXPECT_EQ(std::string(error.what()), "cannot write full.gif: No space left on device");
    }
  }

  StringSink sink;
  EXPECT_THROW(GifWriter(sink, 4, 4, std::vector<std::uint32_t>(257, 0)), GifError);
  EXPECT_THROW(GifWriter(sink, 4, 4, {}), GifError);
  EXPECT_THROW(GifWriter(sink, 0, 4, {0}), GifError);
  GifWriter writer(sink, 4, 4, {0, 0xFFFFFF});
  EXPECT_THROW(writer.AddFrame(std::vector<std::uint8_t>(15, 0)), GifError);
  // A block's length is stored in one byte, so 255 is the limit; AddExtension refuses a longer
  // block instead of splitting it.
  EXPECT_THROW(writer.AddExtension(0xFF, {std::string(256, 'x')}), GifError);
  writer.Finish();
  // The count of 16 is right this time, so the refusal comes from the call after Finish.
  EXPECT_THROW(writer.AddFrame(std::vector<std::uint8_t>(16, 0)), GifError);
}

}  // namespace
}  // namespace curvarium
