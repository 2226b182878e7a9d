// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/frame_names.h"

#include <cctype>
#include <cstdio>

#include "document/texts.h"

namespace curvarium {

namespace {

// Widths and precisions beyond two digits make names no file system keeps.
constexpr std::size_t kMostDigits = 2;

// Compares against the ASCII digits directly, so the locale plays no part and a negative char is
// simply no digit.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool IsAnimationName(std::string_view file_name) {
  constexpr std::string_view kEnding = ".gif";
  if (file_name.size() < kEnding.size()) return false;
  // Keeps only the last four characters; the size test above stops this subtraction from wrapping
  // around.
  file_name.remove_prefix(file_name.size() - kEnding.size());
  for (std::size_t i = 0; i < kEnding.size(); ++i) {
    // The cast is needed because tolower is undefined for negative values other than EOF, which
    // plain char can give for non-ASCII bytes.
    if (std::tolower(static_cast<unsigned char>(file_name[i])) != kEnding[i]) return false;
  }
  return true;
}

FrameNamePattern::Parsed FrameNamePattern::Parse(std::string_view pattern) {
  const auto refused = [pattern](const std::string& why) {
    return Parsed{std::nullopt, "bad file name pattern " + QuotedInput(pattern) + ": " + why};
  };
  FrameNamePattern result;
  // Plain text goes to before_ until a conversion is found, then to after_.
  std::string* literal = &result.before_;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      *literal += pattern[i];
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      *literal += '%';
      // Skips the second percent sign, which would otherwise start a conversion.
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < pattern.size() &&
           std::string_view("-+ 0#").find(pattern[end]) != std::string_view::npos) {
      ++end;
    }
    const std::size_t width_start = end;
    while (end < pattern.size() && IsDigit(pattern[end])) ++end;
    bool too_long = end - width_start > kMostDigits;
    if (end < pattern.size() && pattern[end] == '.') {
      const std::size_t precision_start = ++end;
      while (end < pattern.size() && IsDigit(pattern[end])) ++end;
      too_long = too_long || end - precision_start > kMostDigits;
    }
    // Tested before the length, so "%100s" is refused for its letter and not for its width.
    if (end >= pattern.size() || pattern[end] != 'd') {
      return refused("only %d (as in %04d) and %% may follow a %");
    }
    if (too_long) return refused("a width of at most two digits");
    if (result.numbered()) return refused("more than one %d");
    // For "f%04d.png" i is 1 and end is 4, so this takes the four characters "%04d", leaving "f"
    // in before_ and ".png" in after_.
    result.conversion_ = std::string(pattern.substr(i, end + 1 - i));
    literal = &result.after_;
    i = end;
  }
  return {result, ""};
}

std::string FrameNamePattern::Name(int number) const {
  // after_ is empty here, as Parse fills it only once it has a conversion.
  if (!numbered()) return before_;
  // The longest result is a sign and 99 digits with the closing zero, 101 bytes.
  char digits[128];
  // The conversion was checked to be one %d with flags, width and precision below 100.
  std::snprintf(digits, sizeof digits, conversion_.c_str(), number);
  return before_ + digits + after_;
}

}  // namespace curvarium
