// SPDX-License-Identifier: GPL-3.0-or-later
// Readers of the picture files the program writes, for tests: BMP read field by field, GIF
// through giflib's own reader.
#pragma once

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/image.h"

namespace curvarium {

// Turns picture files held in memory back into pixels and plain data that tests can compare.
// DecodeBmp reads its header through LittleEndianAt, which checks no bounds, so the caller must
// make sure of the length first; the bytes 36 00 00 00 give 0x36, or 54. DecodeGif lets giflib
// parse the string through a read callback, then copies the result into a DecodedGif before
// closing the file. Both return nothing for input they refuse.
inline std::uint32_t LittleEndianAt(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// A 24-bit uncompressed BMP, rows from the bottom or the top; nothing when it is not one.
inline std::optional<RgbImage> DecodeBmp(std::string_view bytes) {
  // The size test must come first: the header fields below lie within these 54 bytes and are read
  // unchecked.
  if (bytes.size() < 54 || bytes.substr(0, 2) != "BM") return std::nullopt;
  const std::uint32_t offset = LittleEndianAt(bytes, 10, 4);
  const auto width = static_cast<std::int32_t>(LittleEndianAt(bytes, 18, 4));
  // Read as signed, since a negative height means that the rows are stored from the top.
  const auto height = static_cast<std::int32_t>(LittleEndianAt(bytes, 22, 4));
  if (LittleEndianAt(bytes, 28, 2) != 24 || LittleEndianAt(bytes, 30, 4) != 0 || width <= 0 ||
      height == 0) {
    return std::nullopt;
  }
  const int rows = height < 0 ? -height : height;
  // Rows are padded to a multiple of four bytes: at width 401, 1203 bytes of pixels become 1204.
  const std::size_t row_size = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  if (bytes.size() < offset + row_size * static_cast<std::size_t>(rows)) return std::nullopt;
  RgbImage image(width, rows);
  for (int y = 0; y < rows; ++y) {
    // With a positive height the bottom row comes first, so of 401 rows y = 0 is read from stored
    // row 400.
    const std::size_t row =
        offset + row_size * static_cast<std::size_t>(height > 0 ? rows - 1 - y : y);
    for (int x = 0; x < width; ++x) {
      const std::size_t at = row + static_cast<std::size_t>(x) * 3;
      // The bytes lie in the order blue, green, red. Going through unsigned char keeps a value
      // such as 0xFF from being sign-extended over the other channels.
      image.set(x, y,
                (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16) |
                    (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8) |
                    static_cast<unsigned char>(bytes[at]));
    }
  }
  return image;
}

// Owns copies of its data, so it stays valid after giflib has closed the file.
struct DecodedGif {
  struct Extension {
    int code = 0;
    std::vector<std::string> blocks;
    bool operator==(const Extension&) const = default;
  };
  struct Frame {
    std::vector<Extension> extensions;  // the blocks before the frame
    int left = 0, top = 0, width = 0, height = 0;
    bool own_palette = false;
    std::vector<std::uint8_t> indices;
    int delay = -1;  // from its graphics control block, -1 without one
  };
  std::string version;  // "GIF87a" or "GIF89a"
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> palette;  // the global colour table
  std::vector<Frame> frames;
  std::vector<Extension> trailing_extensions;

  // Frame `k` in colours.
  RgbImage Colours(std::size_t k) const {
    // Colours come from the global table even when own_palette is set; k must be a valid frame
    // number.
    return ToRgbImage({frames[k].width, frames[k].height, frames[k].indices, palette});
  }
};

// giflib lists sub-blocks one by one, with the extension's code on the first and a continuation
// code on the rest. This joins each run into one Extension: a 617-byte comment comes as three
// entries and leaves as one with three blocks.
inline std::vector<DecodedGif::Extension> GroupExtensions(const ExtensionBlock* blocks, int count) {
  std::vector<DecodedGif::Extension> extensions;
  for (int i = 0; i < count; ++i) {
    const std::string data(reinterpret_cast<const char*>(blocks[i].Bytes),
                           static_cast<std::size_t>(blocks[i].ByteCount));
    // A continuation with nothing before it starts an entry of its own, as back() needs a
    // non-empty list.
    if (blocks[i].Function == CONTINUE_EXT_FUNC_CODE && !extensions.empty()) {
      extensions.back().blocks.push_back(data);
    } else {
      extensions.push_back({blocks[i].Function, {data}});
    }
  }
  return extensions;
}

// A whole GIF file read by giflib; nothing when giflib refuses it.
inline std::optional<DecodedGif> DecodeGif(std::string_view bytes) {
  struct Input {
    std::string_view bytes;
    std::size_t position = 0;
  } input{bytes};
  // giflib takes a plain function pointer, so the lambda captures nothing and finds its input
  // through UserData. At the end of the bytes it returns a smaller count than asked, which giflib
  // treats as a failed read.
  const InputFunc read = [](GifFileType* gif, GifByteType* out, int length) {
    auto& in = *static_cast<Input*>(gif->UserData);
    const std::size_t count =
        std::min(static_cast<std::size_t>(length), in.bytes.size() - in.position);
    std::memcpy(out, in.bytes.data() + in.position, count);
    in.position += count;
    return static_cast<int>(count);
  };
  int error = 0;
  GifFileType* gif = DGifOpen(&input, read, &error);
  if (gif == nullptr) return std::nullopt;
  std::optional<DecodedGif> decoded;
  if (DGifSlurp(gif) == GIF_OK) {
    decoded.emplace();
    decoded->version = std::string(bytes.substr(0, 6));
    decoded->width = gif->SWidth;
    decoded->height = gif->SHeight;
    if (gif->SColorMap != nullptr) {
      for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
        const GifColorType& c = gif->SColorMap->Colors[i];
        decoded->palette.push_back((std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) |
                                   c.Blue);
      }
    }
    for (int k = 0; k < gif->ImageCount; ++k) {
      const SavedImage& saved = gif->SavedImages[k];
      DecodedGif::Frame frame;
      frame.extensions = GroupExtensions(saved.ExtensionBlocks, saved.ExtensionBlockCount);
      frame.left = saved.ImageDesc.Left;
      frame.top = saved.ImageDesc.Top;
      frame.width = saved.ImageDesc.Width;
      frame.height = saved.ImageDesc.Height;
      frame.own_palette = saved.ImageDesc.ColorMap != nullptr;
      frame.indices.assign(saved.RasterBits,
                           saved.RasterBits + static_cast<std::size_t>(frame.width) * frame.height);
      for (const DecodedGif::Extension& extension : frame.extensions) {
        GraphicsControlBlock control;
        if (extension.code == GRAPHICS_EXT_FUNC_CODE &&
            DGifSavedExtensionToGCB(gif, k, &control) == GIF_OK) {
          frame.delay = control.DelayTime;
        }
      }
      decoded->frames.push_back(std::move(frame));
    }
    decoded->trailing_extensions = GroupExtensions(gif->ExtensionBlocks, gif->ExtensionBlockCount);
  }
  // Runs after a failed read too, and frees giflib's memory, so all copying must be done by now.
  DGifCloseFile(gif, &error);
  return decoded;
}

}  // namespace curvarium
