// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "files/output_file.h"

namespace curvarium {

namespace fs = std::filesystem;

BatchFolder::BatchFolder(const fs::path& folder) {
  const auto refuse = [&folder](const std::string& reason) {
    throw OutputError("cannot write into " + folder.string() + ": " + reason);
  };
  std::error_code error;
  if (fs::exists(folder, error) && !fs::is_directory(folder, error)) {
    refuse(std::strerror(ENOTDIR));
  }
  fs::create_directories(folder, error);
  if (error) refuse(error.message());
  do {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) refuse(std::strerror(errno));
  if (::access(folder.c_str(), W_OK | X_OK) != 0) refuse(std::strerror(errno));
  int locked;
  do {
    locked = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0 && errno == EWOULDBLOCK) {
    refuse("another batch is writing into it; give another folder or wait until it ends");
  }
  // A file system without locks (some network mounts) still takes the pictures.
  if (locked != 0 && errno != ENOLCK && errno != EOPNOTSUPP) refuse(std::strerror(errno));
  held_files_ = !fs::is_empty(folder, error) && !error;
}

BatchFolder::~BatchFolder() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace curvarium
