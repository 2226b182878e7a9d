// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "params/example_log.h"
#include "params/picture_record.h"

namespace curvarium {

// The key of the PNG text chunk that carries a picture's record, beside the examples line.
inline constexpr const char* kPngRecordKey = "Curvarium-Record";

// The SVG element that carries a picture's record, XML-escaped.
inline constexpr std::string_view kSvgRecordStart = "<metadata id=\"curvarium-record\">";
inline constexpr std::string_view kSvgRecordEnd = "</metadata>";

// The most bytes a picture file or a record file is read to.
inline constexpr std::size_t kMaxSourceSize = 64 << 20;

// A file that says nothing or nothing readable about how to draw a picture; the text says
// what is wrong, without the file's name ("no Curvarium record").
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a picture is drawn again: the exact record, or a line of the examples log (six decimals
// and no seed).
using PictureSource = std::variant<PictureRecord, LoggedExample>;

// What `bytes` say, told by their content: a PNG or SVG written by Curvarium gives its record,
// a file of one record line gives that record, and a file of one examples-log line gives that
// line. Raises SourceError.
PictureSource ReadPictureSource(std::string_view bytes);

// Line `number` (counting from 1) of an examples log. Raises SourceError.
LoggedExample ReadExampleLogLineOf(std::string_view bytes, std::size_t number);

}  // namespace curvarium
