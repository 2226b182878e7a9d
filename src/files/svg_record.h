// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace curvarium {

// The SVG element that carries a picture's record: a child of the root svg element,
// <metadata id="curvarium-record">, holding the record as character data. The writer puts it
// exactly so; a reader takes any spelling of that element that XML allows.
inline constexpr std::string_view kSvgRecordStart = "<metadata id=\"curvarium-record\">";
inline constexpr std::string_view kSvgRecordEnd = "</metadata>";

// What an XML document says about a record.
struct SvgRecordSearch {
  enum class Result {
    kFound,     // `text` is the record's text, without the blanks around it
    kNone,      // a well-formed document without a record element
    kMalformed  // `text` says what is wrong ("the SVG's record is not closed")
  };
  Result result = Result::kNone;
  std::string text;
};

// Reads a document (after an optional byte order mark and blanks) as one whole XML document
// with an XML parser: entity declarations and references to undeclared entities are refused,
// and nothing outside the document is ever read. The record is taken only from its element as
// a child of the root svg element, so neither a comment nor a document cut short gives one; its
// text may be split by comments or held in CDATA sections, and is kept up to kMaxSvgRecordText
// bytes (input_limits.h). The document is given in pieces of any size, so that memory does not
// depend on its size.
class SvgRecordReader {
 public:
  SvgRecordReader();
  ~SvgRecordReader();
  SvgRecordReader(const SvgRecordReader&) = delete;
  SvgRecordReader& operator=(const SvgRecordReader&) = delete;

  // Reads the next piece of the document; false once the document is refused, when Finish
  // says why and no further piece is needed.
  bool Read(std::string_view piece);
  // What the document says, once every piece was read.
  SvgRecordSearch Finish();

 private:
  class Search;
  std::unique_ptr<Search> search_;
};

// The same for a document held whole.
SvgRecordSearch FindSvgRecord(std::string_view bytes);

}  // namespace curvarium
