// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "core/portable_std.h"
#include "files/temporary_files.h"

namespace curvarium {

namespace fs = std::filesystem;

// Builds a file under a temporary name and then moves it to its target. Create, Write, Finish and
// Place run in that order and hand on their state through the members; the destructor releases
// what is still held after a failure at any step. WriteAll does the raw writing and leaves its
// reason in errno, which Write returns.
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

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty() && !placed_) ::unlink(path_.c_str());
  UnregisterTemporary(registration_);
}

int AtomicFile::Create(const fs::path& target) {
  static std::atomic<unsigned> created{0};
  const fs::path folder = target.parent_path();
  const std::string prefix = ".curvarium-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path path = folder / (prefix + std::to_string(created++) + ".part");
    // The name is registered before the file exists, so that a signal on any thread between
    // the two leaves no file behind. A file that already has the name carries this process's
    // number: a temporary of an earlier process that ended without removing it.
    registration_ = RegisterTemporary(path);
    do {
      fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ >= 0) {
      path_ = path;
      return 0;
    }
    const int error_number = errno;
    UnregisterTemporary(registration_);
    registration_ = -1;
    errno = error_number;
    if (errno != EEXIST) break;
  }
  return errno;
}

int AtomicFile::SetMode(unsigned mode) {
  return ::fchmod(fd_, static_cast<mode_t>(mode)) == 0 ? 0 : errno;
}

int AtomicFile::Write(std::string_view bytes) {
  return WriteAll(fd_, bytes) ? 0 : errno;
}

int AtomicFile::Finish() {
  const int fd = fd_;
  // Given up before closing, so the destructor cannot close a descriptor number that may since
  // belong to another file.
  fd_ = -1;
  // A file system that cannot sync (EINVAL) keeps the bytes as well as it can.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    // Saved first, as close() may overwrite errno.
    const int error_number = errno;
    ::close(fd);
    return error_number;
  }
  return ::close(fd) == 0 ? 0 : errno;
}

int AtomicFile::Place(const fs::path& target, Existing existing) {
  if (existing == Existing::kReplace) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
  } else if (RenameNoReplace(path_.c_str(), target.c_str()) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system has no exclusive rename: a hard link fails on an existing name too.
    if (::link(path_.c_str(), target.c_str()) != 0) return errno;
    ::unlink(path_.c_str());
  }
  // From here the destructor leaves the file system alone.
  placed_ = true;
  UnregisterTemporary(registration_);
  registration_ = -1;
  return 0;
}

}  // namespace curvarium
