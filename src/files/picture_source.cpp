// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/picture_source.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "files/page_link.h"
#include "files/png_file.h"
#include "params/picture_names.h"

namespace curvarium {

namespace {

using Kind = SourcePolicy::Kind;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kXmlBlanks = " \t\r\n";
// The blanks around the line that counts in a dropped or pasted text.
constexpr std::string_view kBlanks = " \t\r\n\f\v";
// A source is read in pieces of this size.
constexpr std::size_t kSourcePiece = 1 << 16;

[[noreturn]] void NoParameters(const std::string& what) {
  throw SourceError(what, SourceError::Kind::kNoParameters);
}

// Lines are ended by LF or CR LF; a final line end starts no line.

// The first line of a non-empty text, without its end, and the rest after that end.
std::pair<std::string_view, std::string_view> FirstLine(std::string_view text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return {line, end == std::string_view::npos ? std::string_view() : text.substr(end + 1)};
}

std::size_t LineCount(std::string_view text) {
  if (text.empty()) return 0;
  const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  return text.ends_with('\n') ? ends : ends + 1;
}

// The last line that holds more than blanks, without the blanks around it.
std::string_view LastLine(std::string_view text) {
  const std::size_t end = text.find_last_not_of(kBlanks);
  if (end == std::string_view::npos) return {};
  text = text.substr(0, end + 1);
  const std::size_t line_end = text.find_last_of("\r\n");
  if (line_end != std::string_view::npos) text.remove_prefix(line_end + 1);
  return text.substr(std::min(text.size(), text.find_first_not_of(kBlanks)));
}

PictureRecord RecordOf(std::string_view line) {
  try {
    return ReadRecordLine(line);
  } catch (const RecordError& error) {
    throw SourceError(error.what());
  }
}

// A logged line names a type and scheme of the lists, or it cannot be drawn.
LoggedExample Drawable(LoggedExample example) {
  if (example.picture_type < 0 || example.picture_type >= kPictureTypeCount) {
    throw SourceError("picture type " + std::to_string(example.picture_type) +
                      " is not one of 0 to " + std::to_string(kPictureTypeCount - 1));
  }
  if (example.color_scheme < 0 ||
      example.color_scheme >= static_cast<std::int32_t>(kColourSchemeNames.size())) {
    throw SourceError("colour scheme " + std::to_string(example.color_scheme) +
                      " is not one of 0 to " + std::to_string(kColourSchemeNames.size() - 1));
  }
  return example;
}

// A record, a web page's link to one or an examples-log line, or nothing.
std::optional<PictureSource> InLine(std::string_view line) {
  if (line.starts_with(kRecordTag)) return RecordOf(line);
  if (const std::optional<std::string> record = RecordOfPageLink(line)) return RecordOf(*record);
  if (const std::optional<LoggedExample> example = ReadExampleLogLine(line)) {
    return Drawable(*example);
  }
  return std::nullopt;
}

PictureSource InPng(std::string_view bytes, bool examples_line) {
  constexpr std::string_view kKeys[] = {kPngRecordKey, kPngTextKey};
  std::vector<PngText> texts;
  try {
    texts = ReadPngTexts(bytes, kKeys);
  } catch (const PngError& error) {
    throw SourceError(error.what());
  }
  for (const PngText& text : texts) {
    if (text.key == kPngRecordKey) return RecordOf(text.text);
  }
  if (examples_line) {
    for (const PngText& text : texts) {
      if (text.key != kPngTextKey) continue;
      if (const std::optional<LoggedExample> example = ReadExampleLogLine(text.text)) {
        return Drawable(*example);
      }
    }
  }
  NoParameters("no Curvarium record");
}

PictureSource FromSvgSearch(const SvgRecordSearch& search) {
  switch (search.result) {
    case SvgRecordSearch::Result::kFound:
      return RecordOf(search.text);
    case SvgRecordSearch::Result::kMalformed:
      throw SourceError(search.text);
    case SvgRecordSearch::Result::kNone:
      break;
  }
  NoParameters("no Curvarium record");
}

// An XML document starts with '<', after an optional byte order mark and XML's blanks.
bool LooksLikeXml(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  const std::size_t first = bytes.find_first_not_of(kXmlBlanks);
  return first != std::string_view::npos && bytes[first] == '<';
}

enum class XmlStart { kXml, kOther };

// Whether the first bytes of a source, `head`, start an XML document (as LooksLikeXml tells),
// or nothing while they cannot tell yet. The bytes before `scanned` are known to be a byte
// order mark and blanks, so that a long run of blanks is looked at once.
std::optional<XmlStart> StartOf(std::string_view head, std::size_t& scanned, bool at_end) {
  if (head.size() < kByteOrderMark.size() && !at_end) return std::nullopt;
  if (head.starts_with(kByteOrderMark)) scanned = std::max(scanned, kByteOrderMark.size());
  const std::size_t first = head.find_first_not_of(kXmlBlanks, scanned);
  if (first == std::string_view::npos) {
    scanned = head.size();
    return at_end ? std::optional(XmlStart::kOther) : std::nullopt;
  }
  return head[first] == '<' ? XmlStart::kXml : XmlStart::kOther;
}

// The SVG whose first bytes are `head`, the rest read from `source` and parsed piece by piece.
PictureSource InSvgStream(std::string& head, ByteSource& source) {
  SvgRecordReader reader;
  std::uint64_t size = head.size();
  bool readable = reader.Read(head);
  std::string piece(kSourcePiece, '\0');
  head = std::string();
  while (readable) {
    const std::size_t got = source.ReadSome(piece.data(), piece.size());
    if (got == 0) break;
    size += got;
    if (size > kMaxSvgSourceSize) {
      throw SourceError("too large (an SVG is read to at most " +
                        std::to_string(kMaxSvgSourceSize >> 30) + " GiB)");
    }
    readable = reader.Read(std::string_view(piece).substr(0, got));
  }
  return FromSvgSearch(reader.Finish());
}

PictureSource InOneLineText(std::string_view bytes) {
  const auto [line, rest] = FirstLine(bytes);
  if (bytes.starts_with(kRecordTag)) {
    if (!rest.empty()) throw SourceError("more than one line (a record is one line)");
    return RecordOf(line);
  }
  if (const std::optional<std::string> record = RecordOfPageLink(line)) {
    if (!rest.empty()) throw SourceError("more than one line (a link is one line)");
    return RecordOf(*record);
  }
  if (const std::optional<LoggedExample> example = ReadExampleLogLine(line)) {
    if (rest.empty()) return Drawable(*example);
    throw SourceError("an examples log of " + std::to_string(LineCount(bytes)) +
                      " lines: add :K to its name for line K");
  }
  NoParameters("not a Curvarium picture, record or examples log line");
}

PictureSource InLastLine(std::string_view bytes) {
  if (std::optional<PictureSource> source = InLine(LastLine(bytes))) return std::move(*source);
  NoParameters("not a Curvarium picture, record or examples log line");
}

PictureSource InNumberedLine(std::string_view bytes, std::size_t number) {
  if (number == 0) throw SourceError("lines are counted from 1");
  std::string_view rest = bytes;
  std::string_view line;
  for (std::size_t passed = 0; passed < number; ++passed) {
    if (rest.empty()) {
      const std::size_t lines = LineCount(bytes);
      throw SourceError("no line " + std::to_string(number) + " (the file has " +
                        std::to_string(lines) + (lines == 1 ? " line)" : " lines)"));
    }
    std::tie(line, rest) = FirstLine(rest);
  }
  const std::optional<LoggedExample> example = ReadExampleLogLine(line);
  if (!example) {
    NoParameters("line " + std::to_string(number) + " is not an examples log line");
  }
  return Drawable(*example);
}

PictureSource InBatchLine(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (std::optional<PictureSource> source = InLine(line)) return std::move(*source);
  NoParameters("neither a Curvarium record nor an examples.txt line");
}

}  // namespace

PictureSource ReadPictureSource(std::string_view bytes, SourcePolicy policy) {
  if (bytes.size() > kMaxSourceSize) {
    throw SourceError("too large (a source is read to at most " +
                      std::to_string(kMaxSourceSize >> 20) + " MiB)");
  }
  if (policy.kind == Kind::kLogLine) return InNumberedLine(bytes, policy.line_number);
  if (policy.kind == Kind::kBatchLine) return InBatchLine(bytes);

  if (bytes.empty()) NoParameters("empty");
  if (bytes.starts_with(kPngSignature)) return InPng(bytes, policy.kind == Kind::kLastLine);
  if (LooksLikeXml(bytes)) return FromSvgSearch(FindSvgRecord(bytes));
  return policy.kind == Kind::kLastLine ? InLastLine(bytes) : InOneLineText(bytes);
}

PictureSource ReadPictureSource(ByteSource& source, SourcePolicy policy) {
  const bool may_be_svg = policy.kind == Kind::kWholeSource || policy.kind == Kind::kLastLine;
  std::optional<XmlStart> start;
  std::size_t scanned = 0;
  // One byte beyond the bound is read, so that a longer source is refused as too large.
  std::string head;
  std::size_t got = 0;
  do {
    const std::size_t piece = std::min(kSourcePiece, kMaxSourceSize + 1 - head.size());
    head.resize(head.size() + piece);
    got = source.ReadSome(head.data() + head.size() - piece, piece);
    head.resize(head.size() - piece + got);
    if (may_be_svg && !start) start = StartOf(head, scanned, got == 0);
    if (start == XmlStart::kXml) return InSvgStream(head, source);
  } while (got != 0 && head.size() <= kMaxSourceSize);
  return ReadPictureSource(head, policy);
}

namespace {

std::optional<FoundParameters> FoundIn(const std::function<PictureSource()>& read) {
  PictureSource source;
  try {
    source = read();
  } catch (const SourceError& error) {
    if (error.kind() == SourceError::Kind::kNoParameters) return std::nullopt;
    throw;
  }
  if (auto* record = std::get_if<PictureRecord>(&source)) return {{std::move(*record), true}};
  const LoggedExample& example = std::get<LoggedExample>(source);
  GenerationRecord generation;
  generation.picture_type = example.picture_type;
  generation.color_scheme = example.color_scheme;
  generation.texts = example.texts;
  return {{{{generation}}, false}};
}

}  // namespace

std::optional<FoundParameters> FindParameters(std::string_view bytes) {
  return FoundIn([bytes] { return ReadPictureSource(bytes, {SourcePolicy::Kind::kLastLine}); });
}

std::optional<FoundParameters> FindParameters(ByteSource& source) {
  return FoundIn([&source] { return ReadPictureSource(source, {SourcePolicy::Kind::kLastLine}); });
}

}  // namespace curvarium
