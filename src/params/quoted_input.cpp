// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/quoted_input.h"

#include "params/input_limits.h"

namespace curvarium {

namespace {

// Quotes input for messages. Input over kMaxQuotedInput bytes is cut there, or earlier while the
// first byte left out is a UTF-8 continuation byte (10xxxxxx).
bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string QuotedInput(std::string_view input) {
  if (input.size() <= kMaxQuotedInput) return "'" + std::string(input) + "'";
  std::size_t shown = kMaxQuotedInput;
  while (shown > 0 && IsContinuationByte(input[shown])) --shown;
  return "'" + std::string(input.substr(0, shown)) + "...'";
}

}  // namespace curvarium
