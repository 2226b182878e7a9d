// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/picture_record.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>

#include "params/picture_names.h"
#include "params/quoted_input.h"

namespace curvarium {

namespace {

// The client coordinates of the pen (area coordinate + 10) are 32-bit integers.
constexpr std::int64_t kAreaToClient = 10;
// The bounds are computed in 64 bits because the lower one, -2147483658, does not fit a 32-bit
// integer; the upper one is 2147483637.
constexpr std::int64_t kLeastPen =
    std::int64_t{std::numeric_limits<std::int32_t>::min()} - kAreaToClient;
constexpr std::int64_t kGreatestPen =
    std::int64_t{std::numeric_limits<std::int32_t>::max()} - kAreaToClient;

constexpr std::string_view kGenerationSeparator = ";";
constexpr std::string_view kViewKey = "view=";

// The order must match kKeyNames, since ReadGeneration casts the index of the name it found
// straight to Key. A new key needs an entry in both and a larger kKeyCount.
enum class Key { kType, kScheme, kA, kB, kC, kD, kM, kN, kStartSeed, kPen, kReseeds };
constexpr std::size_t kKeyCount = 11;
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "type", "scheme", "a", "b", "c", "d", "M", "N", "start-seed", "pen", "reseeds"};

bool IsPrintable(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x7E;
}

// Double-quoted, with \" and \\ for the quote and the backslash and \xHH for every byte that is
// not printable ASCII and for the single quote, so that a record can stand inside single
// quotes in a shell.
std::string QuotedText(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (!IsPrintable(byte) || c == '\'') {
      // Five bytes hold the backslash, the x, two digits and the terminating NUL; byte 0xE9
      // becomes \xe9.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

// Appends one generation to the line and refuses whatever RecordReader would not take back. A
// throw can leave the line half extended, which does no harm in WriteRecordLine because its line
// is local and is dropped.
void WriteGeneration(const GenerationRecord& generation, std::string& line) {
  if (generation.picture_type < 0 || generation.picture_type >= kPictureTypeCount) {
    throw RecordError("picture type " + std::to_string(generation.picture_type) +
                      " cannot be recorded");
  }
  // The index is checked here because it selects an element of kColourSchemeNames below without a
  // further test.
  if (generation.color_scheme < 0 ||
      generation.color_scheme >= static_cast<std::int32_t>(kColourSchemeNames.size())) {
    throw RecordError("colour scheme " + std::to_string(generation.color_scheme) +
                      " cannot be recorded");
  }
  if (generation.reseeds.size() > kMaxReseedsPerGeneration) {
    throw RecordError("a generation reseeded more than " +
                      std::to_string(kMaxReseedsPerGeneration) + " times");
  }
  if (generation.pen_x < kLeastPen || generation.pen_x > kGreatestPen ||
      generation.pen_y < kLeastPen || generation.pen_y > kGreatestPen) {
    throw RecordError("the pen position lies outside the window's coordinates");
  }
  line +=
      "type=" + CommandName(kPictureTypeNames[static_cast<std::size_t>(generation.picture_type)]);
  line += " scheme=" +
          CommandName(kColourSchemeNames[static_cast<std::size_t>(generation.color_scheme)]);
  for (const BoxField& box : kBoxFields) {
    const std::string& text = BoxText(generation.texts, box.field);
    // The length counts the characters before escaping. ReadQuoted counts them after unescaping,
    // so both sides apply the limit to the same text.
    if (text.size() > kMaxBoxTextLength) {
      throw RecordError("the text of " + std::string(box.name) + " is longer than " +
                        std::to_string(kMaxBoxTextLength) + " characters");
    }
    line += ' ';
    line += box.name;
    line += '=';
    line += QuotedText(text);
  }
  line += " start-seed=" + std::to_string(generation.start_seed);
  line += " pen=" + std::to_string(generation.pen_x) + "," + std::to_string(generation.pen_y);
  // With no reseeds the key is left out altogether: the reader treats it as optional, but would
  // refuse "reseeds=" because its one item is empty.
  if (!generation.reseeds.empty()) {
    line += " reseeds=";
    for (std::size_t i = 0; i < generation.reseeds.size(); ++i) {
      if (i > 0) line += ',';
      line += std::to_string(generation.reseeds[i]);
    }
  }
}

// Reads a record line from left to right; every error names the column (1-based) where it
// was found.
class RecordReader {
 public:
  // The line is only viewed, so its characters must outlive the reader.
  explicit RecordReader(std::string_view line) : line_(line) {}

  PictureRecord Read() {
    CheckBytes();
    ReadTag();
    PictureRecord record;
    do {
      if (record.generations.size() == kMaxRecordGenerations) {
        Fail("record of more than " + std::to_string(kMaxRecordGenerations) + " generations");
      }
      record.generations.push_back(ReadGeneration(record));
    } while (next_ < line_.size());
    return record;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw RecordError(what); }
  // Takes a 0-based index into the line and reports it as a 1-based column.
  [[noreturn]] void FailAt(const std::string& what, std::size_t at) const {
    throw RecordError("malformed record: " + what + " at column " + std::to_string(at + 1));
  }

  void CheckBytes() const {
    // The length is tested first, so that an oversized line is refused without being scanned.
    if (line_.size() > kMaxRecordLineLength) {
      Fail("record longer than " + std::to_string(kMaxRecordLineLength) + " bytes");
    }
    for (std::size_t i = 0; i < line_.size(); ++i) {
      const auto byte = static_cast<unsigned char>(line_[i]);
      if (byte == 0) FailAt("NUL byte", i);
      if (byte == '\n' || byte == '\r') FailAt("line end inside the record", i);
      // A single quote is printable, so the general test below would let it through.
      if (byte == '\'') FailAt("single quote (write \\x27 inside a text)", i);
      if (!IsPrintable(byte)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        FailAt(std::string("byte ") + hex + " (not printable ASCII)", i);
      }
    }
  }

  void ReadTag() {
    if (!line_.starts_with(kRecordTag)) Fail("not a Curvarium record");
    next_ = kRecordTag.size();
    const std::string_view version = Word();
    if (version.empty() || version.find_first_not_of("0123456789") != std::string_view::npos) {
      FailAt("version " + QuotedInput(version), kRecordTag.size());
    }
    // The version is compared as text, so "01" is refused as unknown although it consists of
    // digits.
    if (version != std::to_string(kRecordVersion)) {
      Fail("record version " + std::string(version) + " is not known (this program reads version " +
           std::to_string(kRecordVersion) + ")");
    }
  }

  // "view=X0:Y0:X1:Y1:WxH" at `start`, among the items of the first generation.
  void ReadView(std::size_t start, PictureRecord& record) {
    if (generation_number_ != 1) {
      FailAt("the view belongs to the whole record: give view= before the first ';'", start);
    }
    if (record.view) FailAt("'view' given twice", start);
    next_ = start + kViewKey.size();
    const std::string_view text = Word();
    record.view = ParseViewText(text);
    if (!record.view) FailAt("view must be X0:Y0:X1:Y1:WxH, not " + QuotedInput(text), start);
  }

  // The characters up to the next blank or the end.
  std::string_view Word() {
    // The result is empty when next_ already stands at a blank or at the end; callers have to deal
    // with that.
    const std::size_t start = next_;
    while (next_ < line_.size() && line_[next_] != ' ') ++next_;
    return line_.substr(start, next_ - start);
  }

  // One or more blanks, as between two items.
  void Blanks(const char* before) {
    if (next_ >= line_.size() || line_[next_] != ' ') {
      FailAt(std::string("expected a blank before ") + before, next_);
    }
    while (next_ < line_.size() && line_[next_] == ' ') ++next_;
  }

  GenerationRecord ReadGeneration(PictureRecord& record) {
    GenerationRecord generation;
    std::array<bool, kKeyCount> seen{};
    while (true) {
      if (next_ == line_.size()) break;
      Blanks("the next item");
      if (next_ == line_.size()) break;
      const std::size_t start = next_;
      if (line_.substr(next_).starts_with(kGenerationSeparator) &&
          (next_ + 1 == line_.size() || line_[next_ + 1] == ' ')) {
        ++next_;
        if (seen == std::array<bool, kKeyCount>{}) {
          FailAt("generation " + std::to_string(generation_number_) + " is empty", start);
        }
        if (next_ == line_.size()) FailAt("nothing after ';'", start);
        break;
      }
      if (line_.substr(next_).starts_with(kViewKey)) {
        ReadView(start, record);
        continue;
      }
      const std::size_t equals = line_.find('=', next_);
      const std::size_t blank = line_.find(' ', next_);
      if (equals == std::string_view::npos || equals > blank) {
        FailAt("expected key=value, found " + QuotedInput(Word()), start);
      }
      const std::string_view name = line_.substr(next_, equals - next_);
      std::size_t index = 0;
      while (index < kKeyCount && kKeyNames[index] != name) ++index;
      if (index == kKeyCount) FailAt("unknown key " + QuotedInput(name), start);
      if (seen[index]) FailAt(QuotedInput(name) + " given twice", start);
      seen[index] = true;
      next_ = equals + 1;
      ReadValue(static_cast<Key>(index), name, generation);
      if (next_ < line_.size() && line_[next_] != ' ') {
        FailAt("unexpected '" + std::string(1, line_[next_]) + "' after the value of " +
                   std::string(name),
               next_);
      }
    }
    for (std::size_t i = 0; i < kKeyCount; ++i) {
      if (!seen[i] && static_cast<Key>(i) != Key::kReseeds) {
        Fail("malformed record: generation " + std::to_string(generation_number_) + " has no '" +
             std::string(kKeyNames[i]) + "'");
      }
    }
    ++generation_number_;
    return generation;
  }

  // Expects next_ just behind the '=' and leaves it just behind the value. Box keys are recognised
  // by name and need a quoted text; the other values run to the next blank.
  void ReadValue(Key key, std::string_view name, GenerationRecord& generation) {
    const std::size_t start = next_;
    if (const std::optional<ParameterField> field = FindBoxField(name)) {
      BoxText(generation.texts, *field) = ReadQuoted(name);
      return;
    }
    const std::string_view value = Word();
    switch (key) {
      case Key::kType: {
        const auto type = FindPictureType(value);
        if (!type) FailAt("unknown picture type " + QuotedInput(value), start);
        generation.picture_type = *type;
        break;
      }
      case Key::kScheme: {
        const auto scheme = FindColourScheme(value);
        if (!scheme) FailAt("unknown colour scheme " + QuotedInput(value), start);
        generation.color_scheme = *scheme;
        break;
      }
      case Key::kStartSeed:
        generation.start_seed = Unsigned(value, start, name);
        break;
      case Key::kPen: {
        // The split is at the first comma. In "1,2,3" the second part is "2,3", which
        // PenCoordinate refuses because the number stops before the end; "400, 401" fails too,
        // since the value ends at the blank and leaves the second part empty.
        const std::size_t comma = value.find(',');
        if (comma == std::string_view::npos) FailAt("pen needs x,y", start);
        generation.pen_x = PenCoordinate(value.substr(0, comma), start);
        generation.pen_y = PenCoordinate(value.substr(comma + 1), start + comma + 1);
        break;
      }
      case Key::kReseeds: {
        std::size_t from = 0;
        while (true) {
          if (generation.reseeds.size() == kMaxReseedsPerGeneration) {
            FailAt("more than " + std::to_string(kMaxReseedsPerGeneration) + " reseeds", start);
          }
          const std::size_t comma = value.find(',', from);
          // Without another comma the count is huge and substr cuts it to the rest of the value.
          // After a trailing comma, as in "7,", the last item is empty and Unsigned refuses it.
          const std::string_view item = value.substr(from, comma - from);
          generation.reseeds.push_back(Unsigned(item, start + from, name));
          if (comma == std::string_view::npos) break;
          from = comma + 1;
        }
        break;
      }
      default:
        break;
    }
  }

  // The whole text must be digits: "12x" fails because parsing stops before the end, and
  // 4294967296 fails as out of range. Emptiness is tested before text[0] is read.
  std::uint32_t Unsigned(std::string_view text, std::size_t at, std::string_view name) const {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] == '+' || text[0] == '-' || error != std::errc() || stop != end) {
      FailAt(std::string(name) + " needs a whole number from 0 to 4294967295, not " +
                 QuotedInput(text),
             at);
    }
    return value;
  }

  // Parses into 64 bits because the permitted range reaches below the 32-bit minimum. A minus sign
  // is allowed, a plus sign is not.
  std::int64_t PenCoordinate(std::string_view text, std::size_t at) const {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] == '+' || error != std::errc() || stop != end ||
        value < kLeastPen || value > kGreatestPen) {
      FailAt("bad pen coordinate " + QuotedInput(text), at);
    }
    return value;
  }

  // Returns the text with its escapes resolved and leaves next_ behind the closing quote. Blanks,
  // ';' and '=' inside the quotes are plain characters.
  std::string ReadQuoted(std::string_view name) {
    const std::size_t start = next_;
    if (next_ >= line_.size() || line_[next_] != '"') {
      FailAt("the text of " + std::string(name) + " must be in double quotes", start);
    }
    ++next_;
    std::string text;
    while (true) {
      if (next_ >= line_.size())
        FailAt("the text of " + std::string(name) + " is not closed", start);
      const char c = line_[next_];
      if (c == '"') {
        ++next_;
        break;
      }
      if (c == '\\') {
        text += Escape();
      } else {
        text += c;
        ++next_;
      }
      // Testing after each character stops an overlong text as soon as it is one character over
      // the limit.
      if (text.size() > kMaxBoxTextLength) {
        FailAt("the text of " + std::string(name) + " is longer than " +
                   std::to_string(kMaxBoxTextLength) + " characters",
               start);
      }
    }
    return text;
  }

  // \" \\ or \xHH (two hexadecimal digits), at a backslash.
  char Escape() {
    const std::size_t start = next_;
    // next_ stands at a backslash inside the line, so next_ + 1 is at most the line's size and
    // substr cannot throw; after a final backslash the rest is empty.
    const std::string_view rest = line_.substr(next_ + 1);
    if (rest.starts_with('"') || rest.starts_with('\\')) {
      next_ += 2;
      return rest[0];
    }
    unsigned value = 0;
    if (rest.size() >= 3 && rest[0] == 'x') {
      const auto [stop, error] = std::from_chars(rest.data() + 1, rest.data() + 3, value, 16);
      // Both digits must have been used: for "\x4g" parsing succeeds with 4 but stops early, and
      // the escape is refused.
      if (error == std::errc() && stop == rest.data() + 3) {
        next_ += 4;
        return static_cast<char>(value);
      }
    }
    // The message shows four characters of a hexadecimal escape and two of another one, or fewer
    // at the end of the line.
    const std::size_t shown = rest.starts_with('x') ? 4 : 2;
    FailAt("bad escape '" + std::string(line_.substr(start, shown)) + "'", start);
  }

  std::string_view line_;
  // Index of the first character not yet read; it never exceeds the line's size.
  std::size_t next_ = 0;
  // Counts from 1, for messages only.
  int generation_number_ = 1;
};

}  // namespace

// Applies the bounds on generations and line length that RecordReader applies, so an oversized
// record fails when written rather than when read.
std::string WriteRecordLine(const PictureRecord& record) {
  if (record.generations.empty()) throw RecordError("no generation to record");
  if (record.generations.size() > kMaxRecordGenerations) {
    throw RecordError("more than " + std::to_string(kMaxRecordGenerations) +
                      " generations since the last Clear");
  }
  std::string line(kRecordTag);
  line += std::to_string(kRecordVersion);
  if (record.view) {
    line += ' ';
    line += kViewKey;
    line += ViewText(*record.view);
  }
  for (std::size_t i = 0; i < record.generations.size(); ++i) {
    line += i == 0 ? " " : " ; ";
    WriteGeneration(record.generations[i], line);
  }
  // The length can be judged only on the finished line, because escaping turns one byte of a text
  // into as many as four.
  if (line.size() > kMaxRecordLineLength) {
    throw RecordError("record longer than " + std::to_string(kMaxRecordLineLength) + " bytes");
  }
  return line;
}

PictureRecord ReadRecordLine(std::string_view line) {
  // The LF has to go first for a CR LF to be removed whole. A lone CR at the end is dropped as
  // well; any further line end is left for CheckBytes to refuse.
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return RecordReader(line).Read();
}

}  // namespace curvarium
