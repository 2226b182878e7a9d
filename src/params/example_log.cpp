// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/example_log.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "params/fixed_text.h"

namespace curvarium {

namespace {

// Writes a parameter set as one row of the log and takes such a row apart again. Writing pads the
// values with blanks on the left; reading splits at the commas, drops those blanks and keeps the
// numbers as text. The reals are checked only for their characters, so "1-2" passes here.
std::string LogReal(Extended value) {
  return FixedText(value, 10, 6);
}

}  // namespace

std::string ExampleLogLine(const ParameterSet& params) {
  std::string n = std::to_string(params.ParamN);
  // An N of 2000 gets four blanks; one longer than eight characters is written whole.
  if (n.size() < 8) n.insert(0, 8 - n.size(), ' ');
  return "(" + std::to_string(params.PictureType) + "," + LogReal(params.ParamA) + "," +
         LogReal(params.ParamB) + "," + LogReal(params.ParamC) + "," + LogReal(params.ParamD) +
         "," + LogReal(params.ParamM) + "," + n + "," + std::to_string(params.ColorScheme) + "),";
}

std::optional<LoggedExample> ReadExampleLogLine(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (!line.starts_with('(') || !line.ends_with("),")) return std::nullopt;
  // The "(" cannot be part of the "),", so at least three characters are present and the length
  // cannot wrap around.
  line = line.substr(1, line.size() - 3);

  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t comma = line.find(',');
    // With no comma left this takes the whole rest, so "()," still gives one empty field.
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  constexpr std::size_t kFieldCount = 8;
  if (fields.size() != kFieldCount) return std::nullopt;

  // A value right-aligned in its field: blanks, then a number without blanks.
  auto value = [](std::string_view field) -> std::optional<std::string> {
    const std::size_t start = field.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    field.remove_prefix(start);
    if (field.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return std::nullopt;
    return std::string(field);
  };
  auto integer = [](std::string_view field) -> std::optional<std::int32_t> {
    std::int32_t number = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, number);
    // Leading blanks, a plus sign, trailing characters or a value beyond 32 bits all refuse the
    // number.
    if (field.empty() || error != std::errc() || stop != end) return std::nullopt;
    return number;
  };

  const std::optional<std::int32_t> type = integer(fields[0]);
  const std::optional<std::int32_t> scheme = integer(fields[7]);
  std::optional<std::string> texts[6];
  for (std::size_t i = 0; i < 6; ++i) {
    texts[i] = value(fields[i + 1]);
    if (!texts[i]) return std::nullopt;
  }
  // N is tested with its blanks already dropped, type and scheme as they stand.
  if (!type || !scheme || !integer(*texts[5])) return std::nullopt;
  return LoggedExample{*type, *scheme,
                       EditTexts{*texts[0], *texts[1], *texts[2], *texts[3], *texts[4], *texts[5]}};
}

}  // namespace curvarium
