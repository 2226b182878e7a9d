// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "files/svg_record.h"
#include "params/example_log.h"
#include "params/input_limits.h"
#include "params/picture_record.h"

namespace curvarium {

// The key of the PNG text chunk that carries a picture's record, beside the examples line.
inline constexpr const char* kPngRecordKey = "Curvarium-Record";

// A source that says nothing or nothing readable about how to draw a picture; the text says
// what is wrong, without the source's name ("no Curvarium record").
class SourceError : public std::runtime_error {
 public:
  enum class Kind {
    kNoParameters,  // nothing in the source looks like parameters
    kUnreadable,    // parameters are there but cannot be read, or the file is damaged
  };
  explicit SourceError(const std::string& what, Kind kind = Kind::kUnreadable)
      : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// How a picture is drawn again: the exact record, or a line of the examples log (six decimals
// and no seed) whose type and scheme are items of the lists.
using PictureSource = std::variant<PictureRecord, LoggedExample>;

// Where in a source its parameters are looked for. Pictures (PNG with its record chunk, SVG
// with its record element) are read alike by every front end; the front ends differ in which
// line of a text counts.
struct SourcePolicy {
  enum class Kind {
    // The renderer's --from: a picture, or a text of one line (its line end allowed) holding a
    // record or an examples-log line.
    kWholeSource,
    // Dropped or pasted on the window: a picture, whose PNG may give the examples-log line it
    // carries when it has no record, or a text whose last line that holds more than blanks
    // counts (a record file, a terminal selection with its line end, a whole examples log).
    kLastLine,
    // Line `line_number` (from 1) of an examples log, which must be an examples-log line.
    kLogLine,
    // One line of a batch, without its line end: a record or an examples-log line.
    kBatchLine,
  };
  Kind kind = Kind::kWholeSource;
  std::size_t line_number = 0;

  static SourcePolicy LogLine(std::size_t number) { return {Kind::kLogLine, number}; }
};

// What `bytes` hold under `policy`, told by their content. Raises SourceError; its kind is
// kNoParameters when nothing there looks like parameters. A text is split into lines only as
// far as the policy needs; memory does not depend on the number of lines.
PictureSource ReadPictureSource(std::string_view bytes, SourcePolicy policy = {});

// Where a source's bytes come from, piece by piece: a file, a pipe or standard input.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` further bytes into `buffer`, and how many; 0 only at the end. A failure to
  // read is raised as the source's own exception, which the reader lets through.
  virtual std::size_t ReadSome(char* buffer, std::size_t size) = 0;
};

// The same for a source read from `source`: up to kMaxSourceSize bytes, except that an XML
// document is parsed as it is read, up to kMaxSvgSourceSize bytes (input_limits.h), so that
// large SVG pictures are read back in bounded memory.
PictureSource ReadPictureSource(ByteSource& source, SourcePolicy policy = {});

// Parameters found in a text or a file that the user pasted or dropped on the window.
struct FoundParameters {
  // Its last generation is what the lists and boxes show.
  PictureRecord record;
  // A record replays its seeds and pen positions; an examples-log line gives the texts only.
  bool exact = false;
};

// The window's reading (SourcePolicy::Kind::kLastLine): nothing when no parameters are there;
// raises SourceError for parameters that cannot be read or a picture file that cannot be read.
std::optional<FoundParameters> FindParameters(std::string_view bytes);
std::optional<FoundParameters> FindParameters(ByteSource& source);

}  // namespace curvarium
