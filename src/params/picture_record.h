// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "params/input_limits.h"
#include "params/read_parameters.h"
#include "params/view.h"

namespace curvarium {

// Everything one generation's pixels depend on besides what the area already shows.
struct GenerationRecord {
  std::int32_t picture_type = 0;
  std::int32_t color_scheme = 0;
  // The six box texts exactly as they were read, blanks and all.
  EditTexts texts;
  // The pseudo-random seed when the generation started ("Random" colours draw from it).
  std::uint32_t start_seed = 0;
  // The pen position in area coordinates when the generation started: a curve whose start
  // point lies outside the area draws its first line from there.
  std::int64_t pen_x = 0;
  std::int64_t pen_y = 0;
  // What each reseed from the clock gave, in order (Graphtals, Dragon curve).
  std::vector<std::uint32_t> reseeds;

  bool operator==(const GenerationRecord&) const = default;
};

// The generations drawn on one area since it was last cleared, oldest first.
struct PictureRecord {
  std::vector<GenerationRecord> generations;
  // The view the area shows them through; nothing for the default view.
  std::optional<ViewTexts> view{};

  bool operator==(const PictureRecord&) const = default;
};

// A record line longer than kMaxRecordLineLength, with more generations or more reseeds in one
// generation than input_limits.h allows is refused when read and cannot be written.

// The tag that starts every record, followed by the format's version.
inline constexpr std::string_view kRecordTag = "curvarium-record/";
inline constexpr int kRecordVersion = 1;

// A record that cannot be read or written; the text says what is wrong.
class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The record as one line of printable ASCII without a single quote and without a line end:
//   curvarium-record/1 type=epicycloid scheme=inorder a="42" b="13" c="2" d="7" M="1.0"
//   N="113" start-seed=0 pen=400,401 ; type=dragoncurve ... reseeds=45296789
// Generations are separated by " ; ". A view other than the default comes first, after the
// version: curvarium-record/1 view=100:50:150:100:4010x4010 type=... Raises RecordError for a
// record beyond the bounds or with no generation.
std::string WriteRecordLine(const PictureRecord& record);

// Reads one record line, as WriteRecordLine writes it; keys may come in any order, the view
// anywhere among the items of the first generation, and one trailing line end (LF or CR LF) is
// allowed. Raises RecordError saying what is wrong.
PictureRecord ReadRecordLine(std::string_view line);

}  // namespace curvarium
