// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to everything that reads how a picture was made: the source reader under
// each front end's policy (PNG text chunks, SVG metadata, record files, examples-log lines), held
// whole and read in small pieces, the record reader on its own and the reader of one line of an
// examples log. Each either refuses with its own error or gives something that holds what must
// hold; a record that is read writes back to a line that reads to the same record, and a source
// read in pieces gives what it gives held whole. Any violation aborts, which the fuzzer records
// as a crash input.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "files/picture_source.h"
#include "params/example_log.h"
#include "params/picture_names.h"
#include "params/picture_record.h"

namespace curvarium {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

void CheckRecord(const PictureRecord& record) {
  if (record.generations.empty() || record.generations.size() > kMaxRecordGenerations) {
    Fail("a record of " + std::to_string(record.generations.size()) + " generations was read");
  }
  for (const GenerationRecord& generation : record.generations) {
    if (generation.picture_type < 0 || generation.picture_type >= kPictureTypeCount ||
        generation.color_scheme < 0 ||
        generation.color_scheme >= static_cast<std::int32_t>(kColourSchemeNames.size())) {
      Fail("a type or scheme outside the lists was read");
    }
    if (generation.reseeds.size() > kMaxReseedsPerGeneration) Fail("too many reseeds were read");
    for (const std::string* text :
         {&generation.texts.a, &generation.texts.b, &generation.texts.c, &generation.texts.d,
          &generation.texts.m, &generation.texts.n}) {
      if (text->size() > kMaxBoxTextLength) Fail("an over-long text was read");
    }
  }

  std::string line;
  try {
    line = WriteRecordLine(record);
  } catch (const RecordError& error) {
    Fail(std::string("a record that was read cannot be written: ") + error.what());
  }
  if (line.size() > kMaxRecordLineLength) Fail("an over-long line was written");
  for (const char c : line) {
    if (c < 0x20 || c > 0x7E || c == '\'') Fail("a written record holds a forbidden byte");
  }
  const PictureRecord again = ReadRecordLine(line);
  if (!(again == record)) Fail("the written record reads differently: " + line.substr(0, 200));
  if (WriteRecordLine(again) != line) Fail("writing is not stable: " + line.substr(0, 200));
}

void CheckLoggedExample(const LoggedExample& example) {
  const EditTexts& texts = example.texts;
  for (const std::string* text : {&texts.a, &texts.b, &texts.c, &texts.d, &texts.m, &texts.n}) {
    if (text->empty() || text->front() == ' ' || text->find(',') != std::string::npos) {
      Fail("a logged value was read with its blanks or a comma");
    }
  }
}

// The bytes handed over a few at a time, as a pipe may give them.
class TrickleSource : public ByteSource {
 public:
  explicit TrickleSource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t ReadSome(char* buffer, std::size_t size) override {
    const std::size_t given = std::min({size, bytes_.size(), std::size_t{7}});
    std::copy_n(bytes_.data(), given, buffer);
    bytes_.remove_prefix(given);
    return given;
  }

 private:
  std::string_view bytes_;
};

// What reading gives, written out, so that two readings can be compared.
std::string Outcome(const std::function<PictureSource()>& read) {
  try {
    const PictureSource source = read();
    if (const auto* record = std::get_if<PictureRecord>(&source)) return WriteRecordLine(*record);
    return "examples line";
  } catch (const SourceError& error) {
    return std::string("refused: ") + error.what();
  }
}

}  // namespace
}  // namespace curvarium

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace curvarium;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const SourcePolicy policies[] = {{SourcePolicy::Kind::kWholeSource},
                                   {SourcePolicy::Kind::kLastLine},
                                   {SourcePolicy::Kind::kBatchLine},
                                   SourcePolicy::LogLine(1 + size % 3)};
  for (const SourcePolicy policy : policies) {
    try {
      const PictureSource source = ReadPictureSource(bytes, policy);
      if (const auto* record = std::get_if<PictureRecord>(&source)) {
        CheckRecord(*record);
      } else {
        CheckLoggedExample(std::get<LoggedExample>(source));
      }
    } catch (const SourceError&) {
    }
    // Read in pieces, a source gives what it gives held whole.
    const std::string whole = Outcome([&] { return ReadPictureSource(bytes, policy); });
    TrickleSource trickle(bytes);
    const std::string pieces = Outcome([&] { return ReadPictureSource(trickle, policy); });
    if (pieces != whole) Fail("read in pieces: " + pieces + "; held whole: " + whole);
  }

  try {
    CheckRecord(ReadRecordLine(bytes));
  } catch (const RecordError&) {
  }

  if (const auto example = ReadExampleLogLine(bytes)) CheckLoggedExample(*example);
  return 0;
}
