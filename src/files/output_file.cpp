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

// Links followed before ELOOP, as the system follows them when it opens a name.
constexpr int kMostLinksFollowed = 40;

// The name that `path` stands for once every symbolic link at its end is followed (a link's
// relative target counts from the link's folder); 0, or the errno value of the failure. A link
// to anything but a regular file (/dev/stdout to a pipe) and a link into /proc, whose links
// stand for a process's open files rather than name them, are not followed: such a name is
// written in place, as the file it stands for.
int FollowLinks(fs::path& path) {
  struct stat final_file {};
  if (::stat(path.c_str(), &final_file) == 0 && !S_ISREG(final_file.st_mode)) return 0;
  for (int followed = 0; followed < kMostLinksFollowed; ++followed) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return 0;
    std::error_code error;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return error.value();
    const fs::path next = target.is_absolute() ? target : path.parent_path() / target;
    if (next.lexically_normal().string().starts_with("/proc/")) return 0;
    path = next;
  }
  return ELOOP;
}

}  // namespace

OutputFile::OutputFile(fs::path path, Links links)
    : path_(std::move(path)), links_(links), target_(path_) {}

void OutputFile::Open() {
  opened_ = true;
  if (links_ == Links::kFollow) {
    if (const int error_number = FollowLinks(target_)) Fail(error_number);
  }
  // A name left a link by FollowLinks stands for a device, a pipe or an open file.
  struct stat existing {};
  const bool exists = (links_ == Links::kFollow ? ::stat(target_.c_str(), &existing)
                                                : ::lstat(target_.c_str(), &existing)) == 0;
  std::error_code error;
  const bool link_kept = links_ == Links::kFollow && fs::is_symlink(target_, error);
  if (exists && S_ISDIR(existing.st_mode)) Fail(EISDIR);
  if ((exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode) &&
       links_ == Links::kFollow) ||
      link_kept) {
    do {
      in_place_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (in_place_ < 0 && errno == EINTR);
    if (in_place_ < 0) Fail(errno);
    return;
  }
  if (const int error_number = file_.Create(target_)) Fail(error_number);
  if (exists && S_ISREG(existing.st_mode)) {
    if (const int error_number = file_.SetMode(existing.st_mode & 0777)) Fail(error_number);
  }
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
    in_place_ = -1;
    if (::close(fd) != 0) Fail(errno);
  } else {
    if (const int error_number = file_.Finish()) Fail(error_number);
    if (const int error_number = file_.Place(target_, AtomicFile::Existing::kReplace)) {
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

void CheckOutputFolder(const fs::path& path) {
  const auto refuse = [&path](int error_number) {
    throw OutputError("cannot write " + path.string() + ": " + std::strerror(error_number));
  };
  fs::path target = path;
  if (const int error_number = FollowLinks(target)) refuse(error_number);
  std::error_code error;
  if (fs::is_symlink(target, error)) return;  // a device, a pipe or an open file
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) refuse(EISDIR);
    return;  // a device or a pipe, written in place
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) refuse(errno);
  if (!S_ISDIR(status.st_mode)) refuse(ENOTDIR);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) refuse(errno);
}

void WriteOutputFile(const fs::path& path, std::string_view bytes) {
  OutputFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace curvarium
