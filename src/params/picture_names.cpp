// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/picture_names.h"

#include <cctype>
#include <span>

namespace curvarium {

namespace {

// Turns the text given for a picture type or colour scheme into an index into the matching name
// list. A single digit below the list's size is the index itself; other text is reduced by
// CommandName, as each list item is, and the first equal item wins.
std::optional<std::int32_t> FindItem(std::string_view text,
                                     std::span<const std::string_view> items) {
  if (text.size() == 1 && text[0] >= '0' && text[0] < '0' + static_cast<int>(items.size())) {
    return text[0] - '0';
  }
  // A name is written without spaces; "koch snowflake" is not one.
  if (text.empty() || text.find(' ') != std::string_view::npos) return std::nullopt;
  const std::string wanted = CommandName(text);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (CommandName(items[i]) == wanted) return static_cast<std::int32_t>(i);
  }
  return std::nullopt;
}

}  // namespace

std::string CommandName(std::string_view item) {
  std::string name;
  for (const char c : item) {
    // std::tolower is undefined for negative values other than EOF, so a char above 127 must
    // become unsigned first.
    if (c != ' ') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

std::optional<std::int32_t> FindPictureType(std::string_view text) {
  return FindItem(text, kPictureTypeNames);
}

std::optional<std::int32_t> FindColourScheme(std::string_view text) {
  return FindItem(text, kColourSchemeNames);
}

}  // namespace curvarium
