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
#include "document/batch_line.h"
#include "document/catalogue.h"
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

// The file of line `number`: DIR/0042.png.
fs::path PictureName(const fs::path& folder, int number, PictureFormat format) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d", number);
  return folder / (std::string(name) + std::string(FileNameEnding(format)));
}

// How one line ended, with the file of its picture when there is one.
struct LineResult {
  using Kind = BatchLineOutcome::Kind;
  Kind kind = Kind::kSkipped;
  std::string message;    // for the failures
  PendingFile file;       // the picture file, when there is one
  bool from_log = false;  // an examples-log line, which keeps no seed and six decimals
};

class LineDrawer {
 public:
  LineDrawer(PictureFormat format, std::uint32_t seed, const ViewOptions& view,
             const FileOptions& file_options)
      : format_(format), view_(view), file_options_(file_options) {
    settings_.seed = seed;
    settings_.view = view;
    settings_.format = format;
  }

  // A line's picture that does not fit in the memory left is reported as that line's failure,
  // and the other lines are drawn.
  LineResult Draw(const BatchLine& batch_line) const {
    try {
      return DrawLine(batch_line);
    } catch (const std::bad_alloc&) {
      LineResult result;
      result.kind = LineResult::Kind::kRefused;
      result.message = "the picture is too large for the memory available";
      return result;
    }
  }

  // About the memory the line's picture takes until its file is written.
  std::size_t PictureBytes(const BatchLine& batch_line) const {
    if (batch_line.too_long || IsSkippedBatchLine(batch_line.text)) return 0;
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
    BatchLineOutcome outcome = DrawBatchLine(batch_line.text, batch_line.too_long, settings_);
    LineResult result;
    result.kind = outcome.kind;
    result.message = outcome.kind == LineResult::Kind::kRefused
                         ? "refused:\n" + std::move(outcome.message)
                         : std::move(outcome.message);
    result.from_log = outcome.from_log;
    if (outcome.document) {
      result.file = PendingFile(std::move(outcome.document), format_, file_options_);
    }
    return result;
  }

  PictureFormat format_;
  ViewOptions view_;
  FileOptions file_options_;
  BatchLineSettings settings_;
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
