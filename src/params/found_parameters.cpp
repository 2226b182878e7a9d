// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/found_parameters.h"

#include <algorithm>

#include "params/example_log.h"

namespace curvarium {

namespace {

// Finds the parameters of a picture in the last line of a text that is not blank. A line starting
// with the record tag goes to ReadRecordLine alone; a row of the examples log becomes one
// generation whose seed, pen and reseeds keep their defaults, marked false.
constexpr std::string_view kBlanks = " \t\r\n\f\v";

std::string_view LastLine(std::string_view text) {
  const std::size_t end = text.find_last_not_of(kBlanks);
  if (end == std::string_view::npos) return {};
  text = text.substr(0, end + 1);
  // Trailing line ends are gone by now, so "a\r\nb\n" gives "b".
  const std::size_t line_end = text.find_last_of("\r\n");
  if (line_end != std::string_view::npos) text.remove_prefix(line_end + 1);
  return text.substr(std::min(text.size(), text.find_first_not_of(kBlanks)));
}

}  // namespace

std::optional<FoundParameters> FindParameters(std::string_view text) {
  const std::string_view line = LastLine(text);
  if (line.starts_with(kRecordTag)) return FoundParameters{ReadRecordLine(line), true};
  if (const std::optional<LoggedExample> logged = ReadExampleLogLine(line)) {
    GenerationRecord generation;
    generation.picture_type = logged->picture_type;
    generation.color_scheme = logged->color_scheme;
    generation.texts = logged->texts;
    return FoundParameters{{{generation}}, false};
  }
  return std::nullopt;
}

}  // namespace curvarium
