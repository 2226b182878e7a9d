// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace curvarium {

// `bytes` as a JSON string, quotes included, each byte one character (Latin-1, as the page
// hands texts over): every byte outside printable ASCII, the quote and the backslash become
// \u00XX, so the reply is ASCII and any byte a text holds comes back as it was.
std::string JsonString(std::string_view bytes);

}  // namespace curvarium
