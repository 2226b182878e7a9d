// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/example_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "core/errors.h"
#include "params/fixed_text.h"

namespace curvarium {

namespace {

std::string LogReal(long double value) {
  return FixedText(value, 10, 6);
}

[[noreturn]] void ThrowLogError(int error_number) {
  ThrowFileError(FileErrorText(error_number));
}

// Writes all of `bytes`, resuming after short writes and interruptions; false with errno set
// on failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string ExampleLogLine(const ParameterSet& params) {
  std::string n = std::to_string(params.ParamN);
  if (n.size() < 8) n.insert(0, 8 - n.size(), ' ');
  return "(" + std::to_string(params.PictureType) + "," + LogReal(params.ParamA) + "," +
         LogReal(params.ParamB) + "," + LogReal(params.ParamC) + "," + LogReal(params.ParamD) +
         "," + LogReal(params.ParamM) + "," + n + "," + std::to_string(params.ColorScheme) + "),";
}

void AppendExample(const ParameterSet& params, const std::filesystem::path& directory) {
  const std::string line = ExampleLogLine(params) + "\r\n";
  const std::filesystem::path path = directory / kExampleLogName;
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowLogError(errno);

  const bool written = WriteAll(fd, line);
  const int write_error = errno;
  // close() reports delayed write errors too (network file systems); the descriptor is released
  // whatever it returns.
  const bool closed = ::close(fd) == 0;
  const int close_error = errno;
  if (!written) ThrowLogError(write_error);
  if (!closed && close_error != EINTR) ThrowLogError(close_error);
}

}  // namespace curvarium
