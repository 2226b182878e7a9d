// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/svg_record.h"

#include <expat.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "params/input_limits.h"

namespace curvarium {

namespace {

constexpr char kNamespaceSeparator = '|';
constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
constexpr std::string_view kRecordId = "curvarium-record";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kXmlBlanks = " \t\r\n";
// The parser takes its input in blocks of this size (its length is an int).
constexpr std::size_t kPieceSize = 1 << 20;

constexpr const char* kMalformedMetadataText = "malformed SVG metadata";

// An element of the SVG namespace, or of none, as a hand-written SVG may leave it out.
bool IsSvgElement(std::string_view name, std::string_view local) {
  if (name == local) return true;
  return name.size() == kSvgNamespace.size() + 1 + local.size() &&
         name.starts_with(kSvgNamespace) && name[kSvgNamespace.size()] == kNamespaceSeparator &&
         name.ends_with(local);
}

bool HasRecordId(const XML_Char** attributes) {
  for (; attributes[0] != nullptr; attributes += 2) {
    if (std::string_view(attributes[0]) == "id" && std::string_view(attributes[1]) == kRecordId) {
      return true;
    }
  }
  return false;
}

// Follows the elements as the parser reports them and keeps the record element's text.
class RecordSearch {
 public:
  explicit RecordSearch(XML_Parser parser) : parser_(parser) {
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &RecordSearch::OnStart, &RecordSearch::OnEnd);
    XML_SetCharacterDataHandler(parser, &RecordSearch::OnText);
    XML_SetEntityDeclHandler(parser, &RecordSearch::OnEntityDeclaration);
    XML_SetSkippedEntityHandler(parser, &RecordSearch::OnSkippedEntity);
  }

  bool inside_record() const { return place_ == Place::kInside; }
  bool found() const { return place_ == Place::kAfter; }
  const std::string& text() const { return text_; }
  // Why a handler stopped the parser, or empty.
  const std::string& refusal() const { return refusal_; }

 private:
  enum class Place { kBefore, kInside, kAfter };

  static RecordSearch& Of(void* data) { return *static_cast<RecordSearch*>(data); }

  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    RecordSearch& search = Of(data);
    ++search.depth_;
    if (search.depth_ == 1) {
      search.root_is_svg_ = IsSvgElement(name, "svg");
    } else if (search.inside_record()) {
      search.Refuse(kMalformedMetadataText);
    } else if (search.depth_ == 2 && search.root_is_svg_ && IsSvgElement(name, "metadata") &&
               HasRecordId(attributes)) {
      if (search.found()) {
        search.Refuse("the SVG holds more than one Curvarium record");
      } else {
        search.place_ = Place::kInside;
      }
    }
  }

  static void XMLCALL OnEnd(void* data, const XML_Char*) {
    RecordSearch& search = Of(data);
    if (search.inside_record() && search.depth_ == 2) search.place_ = Place::kAfter;
    --search.depth_;
  }

  static void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    RecordSearch& search = Of(data);
    if (!search.inside_record()) return;
    if (static_cast<std::size_t>(length) > kMaxSvgRecordText - search.text_.size()) {
      search.Refuse("the SVG's record is longer than " + std::to_string(kMaxSvgRecordText >> 20) +
                    " MiB");
      return;
    }
    search.text_.append(text, static_cast<std::size_t>(length));
  }

  // Declared entities could grow a small file into a large text; none is ever read.
  static void XMLCALL OnEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int,
                                          const XML_Char*, const XML_Char*, const XML_Char*,
                                          const XML_Char*) {
    Of(data).Refuse("the SVG declares XML entities, which are not read");
  }

  static void XMLCALL OnSkippedEntity(void* data, const XML_Char*, int) {
    RecordSearch& search = Of(data);
    search.Refuse(search.inside_record() ? kMalformedMetadataText
                                         : "the SVG refers to an entity that it does not declare");
  }

  void Refuse(const std::string& reason) {
    if (refusal_.empty()) refusal_ = reason;
    XML_StopParser(parser_, XML_FALSE);
  }

  XML_Parser parser_;
  int depth_ = 0;
  bool root_is_svg_ = false;
  Place place_ = Place::kBefore;
  std::string text_;
  std::string refusal_;
};

struct ParserDeleter {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

SvgRecordSearch Malformed(std::string text) {
  return {SvgRecordSearch::Result::kMalformed, std::move(text)};
}

// What is wrong with a document the parser refused; `at_end` when it refused the end of the
// input, that is the document stops before it is complete.
SvgRecordSearch Refused(XML_Parser parser, const RecordSearch& search, bool at_end) {
  if (!search.refusal().empty()) return Malformed(search.refusal());
  // The parser may find a fault only at the end when the document came in small pieces; the
  // document ends too soon only when that is what the parser says.
  switch (XML_GetErrorCode(parser)) {
    case XML_ERROR_NO_ELEMENTS:
    case XML_ERROR_UNCLOSED_TOKEN:
    case XML_ERROR_PARTIAL_CHAR:
    case XML_ERROR_UNCLOSED_CDATA_SECTION:
      break;
    default:
      at_end = false;
  }
  if (search.inside_record()) {
    return Malformed(at_end ? "the SVG's record is not closed" : kMalformedMetadataText);
  }
  if (at_end) return Malformed("the SVG ends before its last element is closed");
  return Malformed("not well-formed XML at line " +
                   std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
                   XML_ErrorString(XML_GetErrorCode(parser)));
}

}  // namespace

class SvgRecordReader::Search {
 public:
  Search() : owner_(XML_ParserCreateNS(nullptr, kNamespaceSeparator)) {
    if (!owner_) throw std::bad_alloc();
    XML_SetParamEntityParsing(owner_.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    search_.emplace(owner_.get());
  }

  bool Read(std::string_view piece) {
    if (refused_) return false;
    if (!started_) {
      // A declaration must start the document; editors and copies may add blanks before it.
      if (at_first_byte_ && piece.starts_with(kByteOrderMark)) {
        piece.remove_prefix(kByteOrderMark.size());
      }
      if (!piece.empty()) at_first_byte_ = false;
      piece.remove_prefix(std::min(piece.size(), piece.find_first_not_of(kXmlBlanks)));
      started_ = !piece.empty();
    }
    // The parser gets blocks of kPieceSize bytes whatever pieces the source comes in: where it
    // finds a fault, and so its message, depends on where its input is cut.
    while (!piece.empty()) {
      const std::size_t size = std::min(piece.size(), kPieceSize - block_.size());
      block_.append(piece.substr(0, size));
      piece.remove_prefix(size);
      if (block_.size() == kPieceSize && !ParseBlock()) return false;
    }
    return true;
  }

  SvgRecordSearch Finish() {
    if (refused_) return *refused_;
    if (!block_.empty() && !ParseBlock()) return *refused_;
    if (XML_Parse(owner_.get(), "", 0, XML_TRUE) != XML_STATUS_OK) {
      return Refused(owner_.get(), *search_, true);
    }
    if (!search_->found()) return {};

    const std::string& text = search_->text();
    const std::size_t first = text.find_first_not_of(kXmlBlanks);
    if (first == std::string::npos) return {SvgRecordSearch::Result::kFound, ""};
    std::string record = text.substr(first, text.find_last_not_of(kXmlBlanks) + 1 - first);
    // A record is ASCII; any other character came from a reference or an encoding.
    if (std::any_of(record.begin(), record.end(), [](char c) { return (c & 0x80) != 0; })) {
      return Malformed(kMalformedMetadataText);
    }
    return {SvgRecordSearch::Result::kFound, std::move(record)};
  }

 private:
  bool ParseBlock() {
    const XML_Status status =
        XML_Parse(owner_.get(), block_.data(), static_cast<int>(block_.size()), XML_FALSE);
    block_.clear();
    if (status == XML_STATUS_OK) return true;
    refused_ = Refused(owner_.get(), *search_, false);
    return false;
  }

  std::unique_ptr<XML_ParserStruct, ParserDeleter> owner_;
  std::string block_;
  std::optional<RecordSearch> search_;
  bool at_first_byte_ = true;
  bool started_ = false;
  std::optional<SvgRecordSearch> refused_;
};

SvgRecordReader::SvgRecordReader() : search_(std::make_unique<Search>()) {}

SvgRecordReader::~SvgRecordReader() = default;

bool SvgRecordReader::Read(std::string_view piece) {
  return search_->Read(piece);
}

SvgRecordSearch SvgRecordReader::Finish() {
  return search_->Finish();
}

SvgRecordSearch FindSvgRecord(std::string_view bytes) {
  SvgRecordReader reader;
  reader.Read(bytes);
  return reader.Finish();
}

}  // namespace curvarium
