// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/json_text.h"

namespace curvarium {

std::string JsonString(std::string_view bytes) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string json = "\"";
  json.reserve(bytes.size() + 2);
  for (const char character : bytes) {
    const auto byte = static_cast<unsigned char>(character);
    if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
      json += character;
    } else {
      json += "\\u00";
      json += kHex[byte >> 4];
      json += kHex[byte & 0xf];
    }
  }
  json += '"';
  return json;
}

}  // namespace curvarium
