// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace curvarium {

inline constexpr const char* kHelpFileName = "curvarium.hlp";

// The help file is plain text in topics:
//   [context N] Title      starts the topic shown for help context N
//   == Heading             a heading inside the topic
//   - text                 a list item; indented lines continue it
//   other lines            paragraph text; a blank line ends the paragraph
//   # ...                  a comment line
struct HelpBlock {
  enum class Kind { kParagraph, kHeading, kItem };
  Kind kind;
  std::string text;
  bool operator==(const HelpBlock&) const = default;
};

struct HelpTopic {
  std::string title;
  std::vector<HelpBlock> blocks;
};

// Topics by context number. Text before the first topic line is ignored.
std::map<int, HelpTopic> ParseHelpText(std::string_view text);

// The first of the folders that holds the help file, as a path to the file.
std::optional<std::filesystem::path> FindHelpFile(
    const std::vector<std::filesystem::path>& folders);

}  // namespace curvarium
