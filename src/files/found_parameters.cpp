// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/found_parameters.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "files/picture_source.h"
#include "files/png_file.h"
#include "params/example_log.h"

namespace curvarium {

namespace {

// Finds drawing parameters in arbitrary bytes by looking at their content. FindParameters tries a
// PNG signature, then an SVG record, then the last non-blank line of the text. A full record
// passes through RecordOf and is marked exact; an examples-log line passes through TextsOf and is
// not. Reader errors for records and PNG files are turned into SourceError.
constexpr std::string_view kBlanks = " \t\r\n\f\v";
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// Only the type, the scheme and the texts are filled in; the rest of the generation keeps its
// defaults.
FoundParameters TextsOf(const LoggedExample& logged) {
  GenerationRecord generation;
  generation.picture_type = logged.picture_type;
  generation.color_scheme = logged.color_scheme;
  generation.texts = logged.texts;
  return {{{generation}}, false};
}

FoundParameters RecordOf(std::string_view line) {
  try {
    return {ReadRecordLine(line), true};
  } catch (const RecordError& error) {
    throw SourceError(error.what());
  }
}

std::optional<FoundParameters> InPng(std::string_view bytes) {
  std::vector<PngText> texts;
  try {
    texts = ReadPngTexts(bytes);
  } catch (const PngError& error) {
    throw SourceError(error.what());
  }
  // A pass of its own, so a record wins over a log line even when it comes later in the file.
  for (const PngText& text : texts) {
    if (text.key == kPngRecordKey) return RecordOf(text.text);
  }
  for (const PngText& text : texts) {
    // Texts that do not parse as a log line are skipped, and the first that does is taken.
    if (text.key != kPngTextKey) continue;
    if (const std::optional<LoggedExample> logged = ReadExampleLogLine(text.text)) {
      return TextsOf(*logged);
    }
  }
  return std::nullopt;
}

// An XML document starts with '<', after an optional byte order mark and white space.
bool LooksLikeXml(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const std::size_t first = bytes.find_first_not_of(kBlanks);
  return first != std::string_view::npos && bytes[first] == '<';
}

std::string_view LastLine(std::string_view text) {
  const std::size_t end = text.find_last_not_of(kBlanks);
  if (end == std::string_view::npos) return {};
  // The trailing blanks go first; otherwise a final line end would make the last line empty. With
  // this, "a\r\n  b \n" gives "b".
  text = text.substr(0, end + 1);
  const std::size_t line_end = text.find_last_of("\r\n");
  if (line_end != std::string_view::npos) text.remove_prefix(line_end + 1);
  return text.substr(std::min(text.size(), text.find_first_not_of(kBlanks)));
}

}  // namespace

std::optional<FoundParameters> FindParameters(std::string_view bytes) {
  if (bytes.starts_with(kPngSignature)) return InPng(bytes);
  // An SVG that Curvarium wrote holds its record as an element of its own.
  if (LooksLikeXml(bytes) && bytes.find(kSvgRecordStart) != std::string_view::npos) {
    const PictureSource source = ReadPictureSource(bytes);
    if (const auto* record = std::get_if<PictureRecord>(&source)) return {{*record, true}};
  }

  const std::string_view line = LastLine(bytes);
  // The tag decides: a damaged record raises an error here and is not tried as a log line.
  if (line.starts_with(kRecordTag)) return RecordOf(line);
  if (const std::optional<LoggedExample> logged = ReadExampleLogLine(line)) return TextsOf(*logged);
  return std::nullopt;
}

}  // namespace curvarium
