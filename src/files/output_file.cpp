// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace curvarium {

namespace {

namespace fs = std::filesystem;

// Encoders hand over many small pieces; they reach the file in blocks of this size.
constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

// Gathers small writes in a buffer and passes them on by one of two routes. Open picks the route
// at the first flush, and in_place_ >= 0 then tells WriteOut and Commit which one holds. Commit
// sends the remainder and completes the file; repeating it after success does nothing, while a
// later Write fails with EBADF.
OutputFile::OutputFile(fs::path path) : path_(std::move(path)) {}

void OutputFile::Open() {
  opened_ = true;
  struct stat existing {};
  // lstat looks at a link itself, not its target. A missing path makes it fail and takes the
  // AtomicFile route.
  if (::lstat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    do {
      in_place_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (in_place_ < 0 && errno == EINTR);
    if (in_place_ < 0) Fail(errno);
    return;
  }
  if (const int error_number = file_.Create(path_)) Fail(error_number);
}

OutputFile::~OutputFile() {
  if (in_place_ >= 0) ::close(in_place_);
}

void OutputFile::Write(std::string_view bytes) {
  if (committed_) Fail(EBADF);
  // With 65,000 bytes held, 1,000 more would reach 66,000, past 65,536: the held bytes go out
  // first, then the new ones directly, keeping their order.
  if (buffer_.size() + bytes.size() < kBlockSize) {
    buffer_ += bytes;
    return;
  }
  Flush();
  WriteOut(bytes);
}

void OutputFile::Commit() {
  if (committed_) return;
  Flush();
  if (in_place_ >= 0) {
    const int fd = in_place_;
    // Forgotten before closing, so the destructor does not close the descriptor again if Fail
    // throws.
    in_place_ = -1;
    if (::close(fd) != 0) Fail(errno);
  } else {
    if (const int error_number = file_.Finish()) Fail(error_number);
    if (const int error_number = file_.Place(path_, AtomicFile::Existing::kReplace)) {
      Fail(error_number);
    }
  }
  committed_ = true;
}

void OutputFile::Flush() {
  // Commit also comes through here, so an output without any bytes still gets its file.
  if (!opened_) Open();
  WriteOut(buffer_);
  buffer_.clear();
}

void OutputFile::WriteOut(std::string_view bytes) {
  if (in_place_ >= 0) {
    if (!WriteAll(in_place_, bytes)) Fail(errno);
  } else if (const int error_number = file_.Write(bytes)) {
    Fail(error_number);
  }
}

void OutputFile::Fail(int error_number) {
  throw OutputError("cannot write " + path_.string() + ": " + std::strerror(error_number));
}

void WriteOutputFile(const fs::path& path, std::string_view bytes) {
  OutputFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace curvarium
