// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "params/picture_types.h"

namespace curvarium {

// The items of the type list and the colour list, in list order.
inline constexpr std::array<std::string_view, kPictureTypeCount> kPictureTypeNames = [] {
  std::array<std::string_view, kPictureTypeCount> names;
  for (int i = 0; i < kPictureTypeCount; ++i) names[i] = kPictureTypes[i].name;
  return names;
}();
inline constexpr std::array<std::string_view, 7> kColourSchemeNames = {
    "Groups", "In order", "Random", "Black", "Red", "Green", "Blue",
};

// The name of a list item on the command line: lower case without spaces, "Koch snowflake"
// gives "kochsnowflake".
std::string CommandName(std::string_view item);

// A picture type given as its index "0" to "8" or as its command name (any letter case).
std::optional<std::int32_t> FindPictureType(std::string_view text);
// A colour scheme given as its index "0" to "6" or as its command name (any letter case).
std::optional<std::int32_t> FindColourScheme(std::string_view text);

}  // namespace curvarium
