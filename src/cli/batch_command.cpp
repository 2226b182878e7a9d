// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <variant>
#include <vector>

#include "cli/batch_folder.h"
#include "cli/batch_lines.h"
#include "cli/ordered_work.h"
#include "cli/pending_file.h"
#include "cli/progress_line.h"
#include "cli/render.h"
#include "cli/render_command.h"
#include "cli/view_file.h"
#include "document/catalogue.h"
#include "document/outcome_text.h"
#include "document/picture_document.h"
#include "files/output_file.h"
#include "files/picture_source.h"

namespace curvarium {

namespace {

namespace fs = std::filesystem;

// Pictures finished ahead of the one being written, per worker.
constexpr int kPicturesAheadPerWorker = 2;

// The lines read ahead of the drawing: enough to keep the workers busy, few enough to stay
// small.
constexpr std::size_t kLinesPerGroup = 1024;
constexpr std::size_t kMostGroupBytes = 8 << 20;

// Blank lines and comments draw nothing.
bool IsSkipped(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#';
}

// The file of line `number`: DIR/0042.png.
fs::path PictureName(const fs::path& folder, int number, PictureFormat format) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d", number);
  return folder / (std::string(name) + std::string(FileNameEnding(format)));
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
  PendingFile file;       // the picture file, when there is one
  bool from_log = false;  // an examples-log line, which keeps no seed and six decimals
};

// A result without a file.
LineResult Ended(LineResult::Kind kind, std::string message) {
  LineResult result;
  result.kind = kind;
  result.message = std::move(message);
  return result;
}

class LineDrawer {
 public:
  LineDrawer(PictureFormat format, std::uint32_t seed, const ViewOptions& view,
             const FileOptions& file_options)
      : format_(format), seed_(seed), view_(view), file_options_(file_options) {}

  // A line's picture that does not fit in the memory left is reported as that line's failure,
  // and the other lines are drawn.
  LineResult Draw(const BatchLine& batch_line) const {
    try {
      return DrawLine(batch_line);
    } catch (const std::bad_alloc&) {
      return Ended(LineResult::Kind::kRefused, "the picture is too large for the memory available");
    }
  }

  // About the memory the line's picture takes until its file is written.
  std::size_t PictureBytes(const BatchLine& batch_line) const {
    if (batch_line.too_long || IsSkipped(batch_line.text)) return 0;
    try {
      const PictureSource source =
          ReadPictureSource(batch_line.text, {SourcePolicy::Kind::kBatchLine});
      return PendingFileBytes(ViewToDraw(view_, &source), format_);
    } catch (const std::exception&) {
      return 0;  // the drawing says what is wrong
    }
  }

 private:
  LineResult DrawLine(const BatchLine& batch_line) const {
    if (batch_line.too_long) {
      return Ended(LineResult::Kind::kNotPicture, "the line is longer than the longest record, " +
                                                      std::to_string(kMaxBatchLineLength) +
                                                      " bytes");
    }
    const std::string_view line = batch_line.text;
    if (IsSkipped(line)) return {};
    PictureSource source;
    try {
      source = ReadPictureSource(line, {SourcePolicy::Kind::kBatchLine});
    } catch (const SourceError& error) {
      return Ended(LineResult::Kind::kNotPicture, error.what());
    }
    if (const auto* record = std::get_if<PictureRecord>(&source)) {
      return DrawSteps(ReplaySteps(*record), source);
    }
    const LoggedExample& example = std::get<LoggedExample>(source);
    LineResult result = DrawSteps(
        {GenerateStep({example.picture_type, example.color_scheme, example.texts})}, source);
    result.from_log = true;
    return result;
  }

  // Draws the steps one after another on a fresh program, up to the first that fails.
  LineResult DrawSteps(const std::vector<DrawStep>& steps, const PictureSource& source) const {
    const auto document =
        std::make_shared<PictureDocument>(PictureDocument::Options{SeedClock(seed_), false});
    try {
      document->SetView(ViewToDraw(view_, &source));
    } catch (const ViewError& error) {
      return Ended(LineResult::Kind::kNotPicture, error.what());
    }
    if (document->View() && !FormatInfo(format_).holds_view) {
      return Ended(LineResult::Kind::kNotPicture, NoViewInFormatText(format_));
    }
    const PileOutcome pile = document->Draw(steps, PileStop::kAtAnyError);
    const GenerateOutcome& outcome = pile.Final();
    LineResult result = Ended(LineResult::Kind::kDrawn, "");
    switch (outcome.result) {
      case GenerateOutcome::Result::kRecordError:
        return Ended(LineResult::Kind::kNotPicture, outcome.message);
      case GenerateOutcome::Result::kRejected:
        return Ended(LineResult::Kind::kRefused, "refused:\n" + OutcomeText(outcome));
      case GenerateOutcome::Result::kReadError:
        return Ended(LineResult::Kind::kArithmetic, OutcomeText(outcome));
      case GenerateOutcome::Result::kGeneratorError:
        // What was drawn until the error is kept, as for a single picture.
        result = Ended(LineResult::Kind::kArithmetic, OutcomeText(outcome));
        break;
      case GenerateOutcome::Result::kDrawn:
        break;
    }
    result.file = PendingFile(document, format_, file_options_);
    return result;
  }

  PictureFormat format_;
  std::uint32_t seed_;
  ViewOptions view_;
  FileOptions file_options_;
};

// The batch file, or standard input for "-", open for reading; -1 with errno set on failure.
int OpenBatchFile(const std::string& file_name) {
  if (file_name == "-") return STDIN_FILENO;
  int fd;
  do {
    fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Closes the batch file on every path; standard input stays open.
struct BatchInput {
  int fd;
  ~BatchInput() {
    if (fd != STDIN_FILENO) ::close(fd);
  }
};

// The lines of a regular file, counted ahead for the progress line; 0 (unknown) for anything
// else, which may be read only once.
int CountLinesAhead(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  const std::optional<long long> lines = CountLines(fd);
  if (::lseek(fd, 0, SEEK_SET) != 0 || !lines) return 0;
  return static_cast<int>(std::min<long long>(*lines, std::numeric_limits<int>::max()));
}

// The picture of a line without one, left by an earlier batch into the same folder, would mix
// two runs under the batch's names: it goes. Folders are left alone.
void RemoveEarlierPicture(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::exists(status) || fs::is_directory(status)) return;
  if (!fs::remove(path, error) && error) {
    throw OutputError("cannot remove " + path.string() +
                      ", a picture of an earlier batch: " + error.message());
  }
}

}  // namespace

int RenderBatch(const CommandLine& command, const Reporting& reporting) {
  std::ostream& err = reporting.err;
  const int fd = OpenBatchFile(command.batch_file);
  if (fd < 0) {
    err << kProgramName << ": cannot read " << command.batch_file << ": " << std::strerror(errno)
        << '\n';
    return kExitUsageOrFile;
  }
  const BatchInput input{fd};
  const fs::path folder = command.output;
  const BatchFolder batch_folder(folder);
  // Only a folder that held something can hold pictures of an earlier batch.
  const bool earlier_pictures = batch_folder.held_files();

  // Without --seed the clock is read once, so every line draws with the same seed.
  const LineDrawer drawer(command.batch_format, command.seed.value_or(SystemTimeOfDay()),
                          command.view, FileOptionsOf(command));
  const unsigned workers = WorkerCount(command.workers);
  ProgressLine progress(err, reporting.progress, "line",
                        reporting.progress ? CountLinesAhead(fd) : 0);
  bool any_refused = false;
  bool any_arithmetic = false;
  int log_lines = 0;
  const auto consume = [&](int number, LineResult& result) {
    if (!result.file.empty()) {
      result.file.Write(PictureName(folder, number, command.batch_format),
                        OutputFile::Links::kReplace);
    } else if (earlier_pictures) {
      RemoveEarlierPicture(PictureName(folder, number, command.batch_format));
    }
    if (result.kind == LineResult::Kind::kNotPicture || result.kind == LineResult::Kind::kRefused) {
      any_refused = true;
    }
    if (result.kind == LineResult::Kind::kArithmetic) any_arithmetic = true;
    if (result.from_log) ++log_lines;
    if (!result.message.empty()) {
      progress.Finish();
      err << kProgramName << ": " << command.batch_file << ":" << number << ": " << result.message
          << '\n';
    }
    progress.Update(number);
  };

  // The lines are drawn a group at a time, so that only the lines of one group are in memory.
  BatchLineReader reader(fd, kMaxBatchLineLength);
  std::vector<BatchLine> group;
  int numbered = 0;
  while (true) {
    group.clear();
    std::size_t group_bytes = 0;
    while (group.size() < kLinesPerGroup && group_bytes < kMostGroupBytes) {
      std::optional<BatchLine> line = reader.Next();
      if (!line) break;
      group_bytes += line->text.size();
      group.push_back(std::move(*line));
    }
    if (group.empty()) break;
    const int first = numbered + 1;
    // Only as many pictures are under way as fit the memory of a few, however many workers.
    std::vector<std::size_t> picture_bytes;
    for (const BatchLine& line : group) picture_bytes.push_back(drawer.PictureBytes(line));
    InFlight in_flight;
    in_flight.item_bytes = [&](int i) { return picture_bytes[static_cast<std::size_t>(i)]; };
    RunInOrder<LineResult>(
        static_cast<int>(group.size()), workers,
        static_cast<int>(workers) * kPicturesAheadPerWorker,
        [&](int i) { return drawer.Draw(group[static_cast<std::size_t>(i)]); },
        [&](int i, LineResult& result) {
          consume(first + i, result);
          return true;
        },
        in_flight);
    numbered += static_cast<int>(group.size());
  }
  progress.Finish();
  if (reader.error() != 0) {
    err << kProgramName << ": cannot read " << command.batch_file << ": "
        << std::strerror(reader.error()) << '\n';
    return kExitUsageOrFile;
  }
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
