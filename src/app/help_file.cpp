// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help_file.h"

#include <charconv>
#include <system_error>

namespace curvarium {

namespace {

// Turns help text into topics by context number and finds the help file on disk. ParseHelpText
// goes line by line: it tries TopicLine on the raw line first, then sorts the trimmed text into
// headings, items and paragraphs of the current topic. Two pointers carry the state between lines:
// the topic being filled and the block that a later line may extend.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// "[context N] Title": the context number and the title, or nothing for any other line.
std::optional<std::pair<int, std::string>> TopicLine(std::string_view line) {
  constexpr std::string_view kOpening = "[context ";
  if (!line.starts_with(kOpening)) return std::nullopt;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view number = Trim(line.substr(kOpening.size(), close - kOpening.size()));
  int context = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), context);
  // The whole number must be used up: "[context 12x]" is no topic line and is read as ordinary
  // text.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return std::make_pair(context, std::string(Trim(line.substr(close + 1))));
}

}  // namespace

std::map<int, HelpTopic> ParseHelpText(std::string_view text) {
  std::map<int, HelpTopic> topics;
  HelpTopic* topic = nullptr;
  // The block that the next plain or indented line continues, if any.
  HelpBlock* open = nullptr;

  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(start, end - start);
    // Moved on before any continue below, so each pass makes progress. After the last line start
    // is size + 1, which ends the loop.
    start = end + 1;

    // Only a # in the first column counts. The open block stays open, so a paragraph carries on
    // after the comment.
    if (raw.starts_with('#')) continue;
    if (const auto opening = TopicLine(raw)) {
      // Map entries stay in place when others are added, so the pointer remains valid. A repeated
      // context number replaces the earlier topic.
      topic = &topics[opening->first];
      *topic = HelpTopic{opening->second, {}};
      open = nullptr;
      continue;
    }
    if (topic == nullptr) continue;

    const std::string_view line = Trim(raw);
    if (line.empty()) {
      open = nullptr;
    } else if (line.starts_with("== ")) {
      topic->blocks.push_back({HelpBlock::Kind::kHeading, std::string(Trim(line.substr(3)))});
      open = nullptr;
    } else if (line.starts_with("- ")) {
      topic->blocks.push_back({HelpBlock::Kind::kItem, std::string(Trim(line.substr(2)))});
      // A later push_back may move the blocks, so every push is followed by a new value for open.
      open = &topic->blocks.back();
    } else if (open != nullptr && (open->kind == HelpBlock::Kind::kParagraph ||
                                   raw.starts_with(' ') || raw.starts_with('\t'))) {
      open->text += ' ';
      open->text += line;
    } else {
      topic->blocks.push_back({HelpBlock::Kind::kParagraph, std::string(line)});
      open = &topic->blocks.back();
    }
  }
  return topics;
}

std::optional<std::filesystem::path> FindHelpFile(
    const std::vector<std::filesystem::path>& folders) {
  for (const auto& folder : folders) {
    std::error_code error;
    const std::filesystem::path candidate = folder / kHelpFileName;
    // With an error code the check does not throw on a bad folder; the search goes on to the next.
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

}  // namespace curvarium
