// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/picture_source.h"

#include <charconv>
#include <string>
#include <vector>

#include "files/png_file.h"

namespace curvarium {

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// The lines of a text, without their ends (LF or CR LF); a final line end starts no line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

PictureRecord RecordOf(std::string_view line) {
  try {
    return ReadRecordLine(line);
  } catch (const RecordError& error) {
    throw SourceError(error.what());
  }
}

PictureRecord RecordInPng(std::string_view bytes) {
  std::vector<PngText> texts;
  try {
    texts = ReadPngTexts(bytes);
  } catch (const PngError& error) {
    throw SourceError(error.what());
  }
  for (const PngText& text : texts) {
    if (text.key == kPngRecordKey) return RecordOf(text.text);
  }
  throw SourceError("no Curvarium record");
}

// The character data of an element: the five named entities and character references are
// replaced; a record holds nothing else.
std::string XmlUnescaped(std::string_view text) {
  std::string plain;
  while (!text.empty()) {
    const std::size_t amp = text.find('&');
    plain += text.substr(0, amp);
    if (amp == std::string_view::npos) break;
    text.remove_prefix(amp);
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string_view::npos) throw SourceError("malformed SVG metadata");
    const std::string_view entity = text.substr(1, semicolon - 1);
    text.remove_prefix(semicolon + 1);
    if (entity == "amp") {
      plain += '&';
    } else if (entity == "lt") {
      plain += '<';
    } else if (entity == "gt") {
      plain += '>';
    } else if (entity == "quot") {
      plain += '"';
    } else if (entity == "apos") {
      plain += '\'';
    } else {
      if (!entity.starts_with('#')) throw SourceError("malformed SVG metadata");
      const bool hex = entity.starts_with("#x");
      const std::string_view digits = entity.substr(hex ? 2 : 1);
      unsigned code = 0;
      const auto [stop, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
      if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size() ||
          code == 0 || code > 0x7F) {
        throw SourceError("malformed SVG metadata");
      }
      plain += static_cast<char>(code);
    }
  }
  return plain;
}

PictureRecord RecordInSvg(std::string_view bytes) {
  const std::size_t start = bytes.find(kSvgRecordStart);
  if (start == std::string_view::npos) throw SourceError("no Curvarium record");
  const std::size_t text = start + kSvgRecordStart.size();
  const std::size_t end = bytes.find(kSvgRecordEnd, text);
  if (end == std::string_view::npos) throw SourceError("the SVG's record is not closed");
  return RecordOf(XmlUnescaped(bytes.substr(text, end - text)));
}

// An XML document starts with '<', after an optional byte order mark and white space.
bool LooksLikeXml(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && bytes[first] == '<';
}

}  // namespace

PictureSource ReadPictureSource(std::string_view bytes) {
  if (bytes.size() > kMaxSourceSize) {
    throw SourceError("too large for a Curvarium picture or record");
  }
  if (bytes.empty()) throw SourceError("empty");
  if (bytes.starts_with(kPngSignature)) return RecordInPng(bytes);
  if (LooksLikeXml(bytes)) return RecordInSvg(bytes);

  const std::vector<std::string_view> lines = Lines(bytes);
  if (bytes.starts_with(kRecordTag)) {
    if (lines.size() > 1) throw SourceError("more than one line (a record is one line)");
    return RecordOf(lines.front());
  }
  if (!lines.empty()) {
    if (const std::optional<LoggedExample> example = ReadExampleLogLine(lines.front())) {
      if (lines.size() == 1) return *example;
      throw SourceError("an examples log of " + std::to_string(lines.size()) +
                        " lines: add :K to its name for line K");
    }
  }
  throw SourceError("not a Curvarium picture, record or examples log line");
}

LoggedExample ReadExampleLogLineOf(std::string_view bytes, std::size_t number) {
  if (bytes.size() > kMaxSourceSize) throw SourceError("too large for an examples log");
  if (number == 0) throw SourceError("lines are counted from 1");
  const std::vector<std::string_view> lines = Lines(bytes);
  if (number > lines.size()) {
    throw SourceError("no line " + std::to_string(number) + " (the file has " +
                      std::to_string(lines.size()) + (lines.size() == 1 ? " line)" : " lines)"));
  }
  const std::optional<LoggedExample> example = ReadExampleLogLine(lines[number - 1]);
  if (!example) {
    throw SourceError("line " + std::to_string(number) + " is not an examples log line");
  }
  return *example;
}

}  // namespace curvarium
