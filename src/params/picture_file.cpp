// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/picture_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "core/errors.h"
#include "files/area_image.h"
#include "files/bmp_file.h"
#include "params/example_log.h"

namespace curvarium {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStreamWriteErrorText = "Stream write error";

[[noreturn]] void ThrowCannotCreate(const std::string& file_name) {
  ThrowFileError("Cannot create file " + file_name);
}

std::string NumberText(int number) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", number);
  return text;
}

// Anything under the name counts as taken: a file, a folder, even a dangling link.
bool NameTaken(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The first number from `first` on whose picture name is free, or 0.
int FirstFreeNumber(const fs::path& directory, int first) {
  for (int number = first; number <= kLastPictureNumber; ++number) {
    if (!NameTaken(directory / PictureFileName(number))) return number;
  }
  return 0;
}

// A file in the folder of the pictures that holds the image until it is complete, removed on
// every path unless it was moved to its picture name.
class TemporaryFile {
 public:
  TemporaryFile(const fs::path& directory, const std::string& file_name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      path_ = directory / ("." + file_name + "." + std::to_string(::getpid()) + "-" +
                           std::to_string(counter++) + ".part");
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd_ < 0) ThrowCannotCreate(file_name);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!placed_) ::unlink(path_.c_str());
  }

  // Writes everything, makes it durable and closes the file; false on any failure.
  bool WriteAndClose(const std::string& bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      const ssize_t written = ::write(fd_, data, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      data += written;
      left -= static_cast<std::size_t>(written);
    }
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return synced && closed;
  }

  // Gives the file the name `target` unless something already exists there; false with errno
  // EEXIST when the name is taken, other errno values for other failures.
  bool PlaceAt(const fs::path& target) {
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      placed_ = true;
      return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system has no exclusive rename: a hard link fails on an existing name too.
    if (::link(path_.c_str(), target.c_str()) != 0) return false;
    ::unlink(path_.c_str());
    placed_ = true;
    return true;
  }

 private:
  fs::path path_;
  int fd_ = -1;
  bool placed_ = false;
};

}  // namespace

std::string PictureFileName(int number) {
  return "pic" + NumberText(number) + ".bmp";
}

std::optional<std::string> NextPictureName(const fs::path& directory) {
  const int number = FirstFreeNumber(directory, 1);
  if (number == 0) return std::nullopt;
  return NumberText(number);
}

std::string SavePicture(const ClientSurface& surface, const fs::path& directory) {
  const std::string bytes = EncodeBmp(AreaRows(surface));
  int number = FirstFreeNumber(directory, 1);
  if (number == 0) ThrowFileError(kNoFreePictureNameText);

  TemporaryFile file(directory, PictureFileName(number));
  if (!file.WriteAndClose(bytes)) ThrowFileError(kStreamWriteErrorText);
  // Another program may take the chosen name meanwhile; the picture then goes to the next free
  // one.
  while (!file.PlaceAt(directory / PictureFileName(number))) {
    if (errno != EEXIST) ThrowCannotCreate(PictureFileName(number));
    number = FirstFreeNumber(directory, number + 1);
    if (number == 0) ThrowFileError(kNoFreePictureNameText);
  }
  return PictureFileName(number);
}

std::string SavedMessage(const std::string& file_name) {
  return "File " + file_name + " was saved!";
}

std::string SaveExample(const ParameterSet& params, const ClientSurface& surface,
                        const fs::path& directory) {
  AppendExample(params, directory);
  return SavedMessage(SavePicture(surface, directory));
}

}  // namespace curvarium
