// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "document/picture_document.h"
#include "files/picture_format.h"
#include "params/view_options.h"

namespace curvarium {

// Blank lines and comments (a first character other than blanks that is '#') draw nothing.
bool IsSkippedBatchLine(std::string_view line);

// Whether a line of a batch is read as a line of the examples log (six decimals and no seed)
// rather than a record; false too for a line that is neither.
bool IsExamplesLogBatchLine(std::string_view line);

// How one line of a batch ended.
struct BatchLineOutcome {
  enum class Kind {
    kSkipped,     // blank or a comment
    kDrawn,       // drawn to its end
    kNotPicture,  // neither a record nor an examples-log line, or a view that cannot be drawn
    kRefused,     // its texts failed their tests; nothing drawn
    kArithmetic,  // an arithmetic error
  };
  Kind kind = Kind::kSkipped;
  // For the failures, the program's text: what the batch lists after "FILE:LINE: ", there
  // after "refused:" and a line end for a refusal.
  std::string message;
  // The picture whose file the line gives: drawn to its end, or cut short by a generator's
  // arithmetic error as drawn until then; nothing for the other failures, also an error in
  // reading a generation's texts.
  std::shared_ptr<PictureDocument> document;
  bool from_log = false;  // an examples-log line, which keeps six decimals and no seed
};

// How the lines of a batch are drawn.
struct BatchLineSettings {
  std::uint32_t seed = 0;  // what every reseed reads; a record's own reseeds come first
  ViewOptions view;        // applied to the view a line records
  // The format the file is to be written in: a view it cannot hold is refused before drawing.
  std::optional<PictureFormat> format;
  DrawingCheck check;  // the drawing's check (pile_drawing.h)
};

// A line of a batch (without its line end; `too_long` when it was longer than
// kMaxBatchLineLength and is not there, as is a longer `line`) drawn on a fresh document: a
// record drawn again up to its first generation that does not draw to its end, or an
// examples-log line drawn as "Generate!" draws it.
BatchLineOutcome DrawBatchLine(std::string_view line, bool too_long,
                               const BatchLineSettings& settings);

}  // namespace curvarium
