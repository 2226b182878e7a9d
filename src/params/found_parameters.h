// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "params/picture_record.h"

namespace curvarium {

// Parameters found in a text that the user pasted or dropped on the window.
struct FoundParameters {
  // Its last generation is what the lists and boxes show.
  PictureRecord record;
  // A record replays its seeds and pen positions; other sources give the texts only.
  bool exact = false;
};

// Looks at the last line of the text that holds more than blanks, so that a record file, a
// terminal selection with its line end or a whole examples log can be given. That line may be
// a record or an examples-log line (which gives the texts only: it keeps six decimals and no
// seed). Returns nothing for any other line; raises RecordError, saying what is wrong, for a
// line that starts as a record but cannot be read.
std::optional<FoundParameters> FindParameters(std::string_view text);

}  // namespace curvarium
