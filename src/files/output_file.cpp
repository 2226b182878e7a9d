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

int OpenForWriting(const fs::path& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Writes everything to `fd`, resuming after short writes; false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

OutputFile::OutputFile(fs::path path) : path_(std::move(path)) {}

void OutputFile::Open() {
  struct stat existing {};
  if (::lstat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    fd_ = OpenForWriting(path_, O_TRUNC);
    if (fd_ < 0) Fail(errno);
    return;
  }
  // A name of our own beside the target; an existing file of that name is never touched.
  const std::string stem = path_.string() + ".part-" + std::to_string(::getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    partial_ = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
    fd_ = OpenForWriting(partial_, O_EXCL);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  if (fd_ < 0) {
    partial_.clear();
    Fail(errno);
  }
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !partial_.empty()) ::unlink(partial_.c_str());
}

void OutputFile::Write(std::string_view bytes) {
  if (committed_) Fail(EBADF);
  if (buffer_.size() + bytes.size() < kBlockSize) {
    buffer_ += bytes;
    return;
  }
  Flush();
  if (!WriteAll(fd_, bytes)) Fail(errno);
}

void OutputFile::Commit() {
  if (committed_) return;
  Flush();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  if (!partial_.empty() && ::rename(partial_.c_str(), path_.c_str()) != 0) Fail(errno);
  committed_ = true;
}

void OutputFile::Flush() {
  if (fd_ < 0) Open();
  if (!WriteAll(fd_, buffer_)) Fail(errno);
  buffer_.clear();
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
