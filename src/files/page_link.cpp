// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/page_link.h"

#include <zlib.h>

#include <array>
#include <cstdint>

#include "files/picture_source.h"
#include "params/input_limits.h"

namespace curvarium {
namespace {

constexpr std::string_view kPlainFragment = "#r=";
constexpr std::string_view kCompressedFragment = "#z=";

[[noreturn]] void NotWellEncoded(std::string_view what) {
  throw SourceError("the link's record is not well encoded (" + std::string(what) + ")");
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    if (low < 0) NotWellEncoded("a % without two hexadecimal digits");
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return bytes;
}

std::string Base64UrlDecoded(std::string_view text) {
  std::array<int, 256> values;
  values.fill(-1);
  constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  for (std::size_t i = 0; i < kDigits.size(); ++i) {
    values[static_cast<unsigned char>(kDigits[i])] = static_cast<int>(i);
  }
  if (text.size() % 4 == 1) NotWellEncoded("a base64url text of impossible length");
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t bits = 0;
  int held = 0;
  for (const char c : text) {
    const int value = values[static_cast<unsigned char>(c)];
    if (value < 0) NotWellEncoded("a character outside base64url");
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes += static_cast<char>((bits >> held) & 0xff);
    }
  }
  return bytes;
}

// Inflates a zlib stream to at most one byte beyond the longest record line, so that a stream
// that expands without end is refused as soon as it passes the bound.
std::string Inflated(const std::string& compressed) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw SourceError("the link cannot be read: zlib failed");
  std::string record(kMaxRecordLineLength + 1, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = reinterpret_cast<Bytef*>(record.data());
  stream.avail_out = static_cast<uInt>(record.size());
  const int result = inflate(&stream, Z_FINISH);
  const std::size_t produced = record.size() - stream.avail_out;
  const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  if (produced > kMaxRecordLineLength) {
    throw SourceError("the link's record is too long (a record line is at most " +
                      std::to_string(kMaxRecordLineLength >> 20) + " MiB)");
  }
  if (!whole) NotWellEncoded("not a whole deflate stream");
  record.resize(produced);
  return record;
}

}  // namespace

std::optional<std::string> RecordOfPageLink(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::size_t fragment = 0;
  if (!text.starts_with('#')) {
    if (!text.starts_with("http://") && !text.starts_with("https://") &&
        !text.starts_with("file://")) {
      return std::nullopt;
    }
    fragment = text.find('#');
    if (fragment == std::string_view::npos) return std::nullopt;
  }
  const std::string_view link = text.substr(fragment);
  // The address part never holds a blank; a text that does is no link.
  if (text.substr(0, fragment).find_first_of(" \t") != std::string_view::npos) return std::nullopt;
  if (link.starts_with(kPlainFragment)) {
    if (link.size() - kPlainFragment.size() > 3 * kMaxRecordLineLength) {
      throw SourceError("the link's record is too long");
    }
    return PercentDecoded(link.substr(kPlainFragment.size()));
  }
  if (link.starts_with(kCompressedFragment)) {
    return Inflated(Base64UrlDecoded(link.substr(kCompressedFragment.size())));
  }
  return std::nullopt;
}

}  // namespace curvarium
