// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace curvarium {

// The web page's links hold their record in the fragment: "#r=" and the record percent-encoded,
// or, for a record too long for that, "#z=" and the record compressed with zlib's deflate and
// written in base64url without padding. A link is the fragment alone or a whole address
// (http://, https:// or file://) that ends in one.
//
// The record line a link holds, nothing when `text` is no such link. Raises SourceError when the
// fragment is not well encoded or holds more than a record line may.
std::optional<std::string> RecordOfPageLink(std::string_view text);

}  // namespace curvarium
