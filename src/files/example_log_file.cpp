// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/example_log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/errors.h"
#include "files/atomic_file.h"

namespace curvarium {

namespace {

[[noreturn]] void ThrowLogError(int error_number) {
  ThrowFileError(FileErrorText(error_number));
}

}  // namespace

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
