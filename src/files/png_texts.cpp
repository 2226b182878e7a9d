// SPDX-License-Identifier: GPL-3.0-or-later
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "files/png_file.h"
#include "params/input_limits.h"

namespace curvarium {

namespace {

// The text chunks are found by walking the file's chunk list: each chunk's length, type and
// CRC are checked, the image data is passed over without being inflated, and only the text
// chunks that are kept are inflated, each with a bound.

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kChunkHeaderSize = 8;  // length and type
constexpr std::size_t kCrcSize = 4;
constexpr std::uint32_t kLongestChunk = 0x7FFFFFFF;
constexpr std::size_t kLongestKey = 79;
constexpr std::size_t kInflatePiece = 1 << 16;

constexpr const char* kTruncatedText = "truncated PNG file";

std::uint32_t BigEndian(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

bool IsChunkType(std::string_view type) {
  return std::all_of(type.begin(), type.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

std::string MiB(std::size_t bytes) {
  return std::to_string(bytes >> 20) + " MiB";
}

// What the text chunks read so far hold, within the bounds of input_limits.h.
class TextBudget {
 public:
  // The room for the next text: its own bound or what is left of the total, the smaller.
  std::size_t Room() const { return std::min(kMaxPngTextSize, kMaxPngTextsTotal - used_); }

  [[noreturn]] void Exceeded() const {
    if (Room() < kMaxPngTextSize) {
      throw PngError("the PNG's text chunks inflate to more than " + MiB(kMaxPngTextsTotal));
    }
    throw PngError("a PNG text chunk inflates to more than " + MiB(kMaxPngTextSize));
  }

  void Take(std::size_t size) { used_ += size; }

 private:
  std::size_t used_ = 0;
};

struct InflateStream {
  InflateStream() {
    if (inflateInit(&stream) != Z_OK) throw std::bad_alloc();
  }
  ~InflateStream() { inflateEnd(&stream); }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;

  z_stream stream{};
};

// `compressed` inflated to at most budget.Room() bytes; nothing when it is no whole zlib
// stream.
std::optional<std::string> Inflated(std::string_view compressed, const TextBudget& budget) {
  InflateStream owner;
  z_stream& stream = owner.stream;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string text;
  std::array<char, kInflatePiece> piece;
  while (true) {
    stream.next_out = reinterpret_cast<Bytef*>(piece.data());
    stream.avail_out = static_cast<uInt>(piece.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t made = piece.size() - stream.avail_out;
    if (made > budget.Room() - text.size()) budget.Exceeded();
    text.append(piece.data(), made);
    if (status == Z_STREAM_END) return text;
    if (status != Z_OK) return std::nullopt;
  }
}

// The key and text of a text chunk, or nothing when its key is not one of `keys`.
std::optional<PngText> TextOf(std::string_view type, std::string_view data,
                              std::span<const std::string_view> keys, TextBudget& budget) {
  const std::size_t key_end = data.find('\0');
  const std::string_view key = data.substr(0, std::min(key_end, data.size()));
  if (!keys.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) return std::nullopt;
  const std::string damaged = "damaged PNG text chunk " + std::string(key.substr(0, kLongestKey));
  if (key_end == std::string_view::npos || key.empty() || key.size() > kLongestKey) {
    throw PngError(damaged);
  }
  std::string_view rest = data.substr(key_end + 1);
  bool compressed = type == "zTXt";
  if (type == "iTXt") {
    // Compression flag and method, then a language tag and a translated key, each ended by NUL.
    if (rest.size() < 2) throw PngError(damaged);
    compressed = rest[0] != 0;
    if (compressed && rest[1] != 0) throw PngError(damaged);
    rest.remove_prefix(2);
    for (int field = 0; field < 2; ++field) {
      const std::size_t end = rest.find('\0');
      if (end == std::string_view::npos) throw PngError(damaged);
      rest.remove_prefix(end + 1);
    }
  } else if (compressed) {
    if (rest.empty() || rest[0] != 0) throw PngError(damaged);
    rest.remove_prefix(1);
  }
  std::string text;
  if (compressed) {
    std::optional<std::string> inflated = Inflated(rest, budget);
    if (!inflated) throw PngError(damaged);
    text = std::move(*inflated);
  } else {
    if (rest.size() > budget.Room()) budget.Exceeded();
    text = std::string(rest);
  }
  budget.Take(text.size());
  return PngText{std::string(key), std::move(text)};
}

}  // namespace

std::vector<PngText> ReadPngTexts(std::string_view bytes, std::span<const std::string_view> keys) {
  if (!bytes.starts_with(kSignature)) throw PngError("not a PNG file");
  bytes.remove_prefix(kSignature.size());
  std::vector<PngText> texts;
  TextBudget budget;
  bool first = true;
  while (true) {
    if (bytes.size() < kChunkHeaderSize) throw PngError(kTruncatedText);
    const std::uint32_t length = BigEndian(bytes);
    const std::string_view type = bytes.substr(4, 4);
    if (length > kLongestChunk || !IsChunkType(type)) throw PngError("damaged PNG file");
    if (bytes.size() - kChunkHeaderSize < std::size_t{length} + kCrcSize) {
      throw PngError(kTruncatedText);
    }
    const std::string_view data = bytes.substr(kChunkHeaderSize, length);
    const std::uint32_t crc =
        crc32(crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4),
              reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    if (crc != BigEndian(bytes.substr(kChunkHeaderSize + length))) {
      throw PngError(std::string(type) + ": CRC error");
    }
    if (first && type != "IHDR") throw PngError("damaged PNG file: no header chunk first");
    first = false;
    if (type == "IEND") return texts;
    if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
      if (std::optional<PngText> text = TextOf(type, data, keys, budget)) {
        texts.push_back(std::move(*text));
      }
    }
    bytes.remove_prefix(kChunkHeaderSize + length + kCrcSize);
  }
}

}  // namespace curvarium
