// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/picture_source.h"

#include <string>
#include <vector>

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

[[noreturn]] void NoParameters(const std::string& what) {
  throw SourceError(what, SourceError::Kind::kNoParameters);
}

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
                      " is not one of 0 to 8");
  }
  if (example.color_scheme < 0 ||
      example.color_scheme >= static_cast<std::int32_t>(kColourSchemeNames.size())) {
    throw SourceError("colour scheme " + std::to_string(example.color_scheme) +
                      " is not one of 0 to 6");
  }
  return example;
}

// A record or an examples-log line, or nothing.
std::optional<PictureSource> InLine(std::string_view line) {
  if (line.starts_with(kRecordTag)) return RecordOf(line);
  if (const std::optional<LoggedExample> example = ReadExampleLogLine(line)) {
    return Drawable(*example);
  }
  return std::nullopt;
}

PictureSource InPng(std::string_view bytes, bool examples_line) {
  std::vector<PngText> texts;
  try {
    texts = ReadPngTexts(bytes);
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

PictureSource InSvg(std::string_view bytes) {
  const SvgRecordSearch search = FindSvgRecord(bytes);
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

PictureSource InOneLineText(std::string_view bytes) {
  const std::vector<std::string_view> lines = Lines(bytes);
  if (bytes.starts_with(kRecordTag)) {
    if (lines.size() > 1) throw SourceError("more than one line (a record is one line)");
    return RecordOf(lines.front());
  }
  if (!lines.empty()) {
    if (const std::optional<LoggedExample> example = ReadExampleLogLine(lines.front())) {
      if (lines.size() == 1) return Drawable(*example);
      throw SourceError("an examples log of " + std::to_string(lines.size()) +
                        " lines: add :K to its name for line K");
    }
  }
  NoParameters("not a Curvarium picture, record or examples log line");
}

PictureSource InLastLine(std::string_view bytes) {
  if (std::optional<PictureSource> source = InLine(LastLine(bytes))) return std::move(*source);
  NoParameters("not a Curvarium picture, record or examples log line");
}

PictureSource InNumberedLine(std::string_view bytes, std::size_t number) {
  if (number == 0) throw SourceError("lines are counted from 1");
  const std::vector<std::string_view> lines = Lines(bytes);
  if (number > lines.size()) {
    throw SourceError("no line " + std::to_string(number) + " (the file has " +
                      std::to_string(lines.size()) + (lines.size() == 1 ? " line)" : " lines)"));
  }
  const std::optional<LoggedExample> example = ReadExampleLogLine(lines[number - 1]);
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
  if (LooksLikeXml(bytes)) return InSvg(bytes);
  return policy.kind == Kind::kLastLine ? InLastLine(bytes) : InOneLineText(bytes);
}

std::optional<FoundParameters> FindParameters(std::string_view bytes) {
  PictureSource source;
  try {
    source = ReadPictureSource(bytes, {SourcePolicy::Kind::kLastLine});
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

}  // namespace curvarium
