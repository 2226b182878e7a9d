// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "cli/ordered_work.h"
#include "cli/progress_line.h"
#include "cli/render.h"
#include "cli/render_command.h"
#include "document/outcome_text.h"
#include "document/picture_document.h"
#include "files/output_file.h"
#include "files/picture_source.h"

namespace curvarium {

namespace {

namespace fs = std::filesystem;

// Pictures finished ahead of the one being written, per worker.
constexpr int kPicturesAheadPerWorker = 2;

// Blank lines and comments draw nothing.
bool IsSkipped(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#';
}

// The file of line `number`: DIR/0042.png.
fs::path PictureName(const fs::path& folder, int number, PictureFormat format) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d", number);
  const char* extension = ".png";
  switch (format) {
    case PictureFormat::kBmp:
      extension = ".bmp";
      break;
    case PictureFormat::kGif:
      extension = ".gif";
      break;
    case PictureFormat::kSvg:
      extension = ".svg";
      break;
    case PictureFormat::kPng:
      break;
  }
  return folder / (std::string(name) + extension);
}

// How one line ended.
struct LineResult {
  enum class Kind {
    kSkipped,     // blank or a comment
    kDrawn,       // drawn to its end
    kNotPicture,  // neither a record nor an examples-log line
    kRefused,     // its texts failed their tests; nothing drawn
    kArithmetic,  // an arithmetic error; what was drawn until then is written
  };
  Kind kind = Kind::kSkipped;
  std::string message;    // for the failures
  std::string bytes;      // the picture file, when there is one
  bool from_log = false;  // an examples-log line, which keeps no seed and six decimals
};

class LineDrawer {
 public:
  LineDrawer(PictureFormat format, std::uint32_t seed) : format_(format), seed_(seed) {}

  LineResult Draw(std::string_view line) const {
    if (IsSkipped(line)) return {};
    PictureSource source;
    try {
      source = ReadPictureSource(line, {SourcePolicy::Kind::kBatchLine});
    } catch (const SourceError& error) {
      return {LineResult::Kind::kNotPicture, error.what(), ""};
    }
    if (const auto* record = std::get_if<PictureRecord>(&source)) {
      return DrawSteps(ReplaySteps(*record));
    }
    const LoggedExample& example = std::get<LoggedExample>(source);
    LineResult result =
        DrawSteps({GenerateStep({example.picture_type, example.color_scheme, example.texts})});
    result.from_log = true;
    return result;
  }

 private:
  // Draws the steps one after another on a fresh program, up to the first that fails.
  LineResult DrawSteps(const std::vector<DrawStep>& steps) const {
    PictureDocument document({RenderClock(seed_), format_ == PictureFormat::kSvg});
    const PileOutcome pile = document.Draw(steps, PileStop::kAtAnyError);
    const GenerateOutcome& outcome = pile.Final();
    LineResult result{LineResult::Kind::kDrawn, "", ""};
    switch (outcome.result) {
      case GenerateOutcome::Result::kRecordError:
        return {LineResult::Kind::kNotPicture, outcome.message, ""};
      case GenerateOutcome::Result::kRejected:
        return {LineResult::Kind::kRefused, "refused:\n" + OutcomeText(outcome), ""};
      case GenerateOutcome::Result::kReadError:
        return {LineResult::Kind::kArithmetic, OutcomeText(outcome), ""};
      case GenerateOutcome::Result::kGeneratorError:
        // What was drawn until the error is kept, as for a single picture.
        result = {LineResult::Kind::kArithmetic, OutcomeText(outcome), ""};
        break;
      case GenerateOutcome::Result::kDrawn:
        break;
    }
    result.bytes = document.FileBytes(format_);
    return result;
  }

  PictureFormat format_;
  std::uint32_t seed_;
};

// The lines of the batch file, or of standard input for "-".
std::optional<std::vector<std::string>> ReadLines(const std::string& file_name) {
  std::ifstream file;
  if (file_name != "-") {
    file.open(file_name, std::ios::binary);
    if (!file) return std::nullopt;
  }
  std::istream& in = file_name == "-" ? std::cin : file;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  if (in.bad()) return std::nullopt;
  return lines;
}

}  // namespace

int RenderBatch(const CommandLine& command, const Reporting& reporting) {
  std::ostream& err = reporting.err;
  const std::optional<std::vector<std::string>> lines = ReadLines(command.batch_file);
  if (!lines) {
    err << kProgramName << ": cannot read " << command.batch_file << ": " << std::strerror(errno)
        << '\n';
    return kExitUsageOrFile;
  }
  const fs::path folder = command.output;
  std::error_code ignored;
  fs::create_directories(folder, ignored);

  // Without --seed the clock is read once, so every line draws with the same seed.
  const LineDrawer drawer(command.batch_format, command.seed.value_or(SystemTimeOfDay()));
  const int count = static_cast<int>(lines->size());
  const unsigned workers = WorkerCount(command.workers);
  ProgressLine progress(err, reporting.progress, "line", count);
  std::vector<std::string> failures;
  bool any_refused = false;
  bool any_arithmetic = false;
  int log_lines = 0;
  RunInOrder<LineResult>(
      count, workers, static_cast<int>(workers) * kPicturesAheadPerWorker,
      [&](int i) { return drawer.Draw((*lines)[static_cast<std::size_t>(i)]); },
      [&](int i, LineResult& result) {
        const int number = i + 1;
        if (!result.bytes.empty()) {
          WriteOutputFile(PictureName(folder, number, command.batch_format), result.bytes);
        }
        if (result.kind == LineResult::Kind::kNotPicture ||
            result.kind == LineResult::Kind::kRefused) {
          any_refused = true;
        }
        if (result.kind == LineResult::Kind::kArithmetic) any_arithmetic = true;
        if (result.from_log) ++log_lines;
        if (!result.message.empty()) {
          failures.push_back(command.batch_file + ":" + std::to_string(number) + ": " +
                             result.message);
        }
        progress.Update(number);
        return true;
      });
  progress.Finish();
  for (const std::string& failure : failures) err << kProgramName << ": " << failure << '\n';
  if (log_lines > 0) {
    err << kProgramName << ": note: "
        << (log_lines == 1
                ? "1 line was an examples.txt line, which keeps"
                : std::to_string(log_lines) + " lines were examples.txt lines, which keep")
        << " six decimals and no seed: the pictures may differ from the ones saved\n";
  }
  if (any_arithmetic) return kExitArithmetic;
  return any_refused ? kExitRejected : kExitWritten;
}

}  // namespace curvarium
