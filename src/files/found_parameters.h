// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "params/picture_record.h"

namespace curvarium {

// Parameters found in a text or a file that the user pasted or dropped on the window.
struct FoundParameters {
  // Its last generation is what the lists and boxes show.
  PictureRecord record;
  // A record replays its seeds and pen positions; other sources give the texts only.
  bool exact = false;
};

// Looks into the bytes as their content says. A PNG or SVG picture gives the record it carries;
// a PNG without one still gives the examples-log line it carries. Any other bytes are taken as
// text, whose last line that holds more than blanks counts, so that a record file, a terminal
// selection with its line end or a whole examples log can be given: that line may be a record
// or an examples-log line. An examples-log line gives the texts only, as it keeps six decimals
// and no seed.
//
// Returns nothing when none of these is there; raises SourceError, saying what is wrong, for a
// record that is there but cannot be read, or a picture file that cannot be read.
std::optional<FoundParameters> FindParameters(std::string_view bytes);

}  // namespace curvarium
