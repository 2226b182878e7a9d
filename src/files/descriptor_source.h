// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <system_error>

#include "files/picture_source.h"

namespace curvarium {

// An open descriptor read in pieces, for ReadPictureSource; a read error is raised as
// std::system_error. The descriptor stays the caller's to close.
class DescriptorSource : public ByteSource {
 public:
  explicit DescriptorSource(int fd) : fd_(fd) {}

  std::size_t ReadSome(char* buffer, std::size_t size) override {
    while (true) {
      const ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw std::system_error(errno, std::generic_category());
    }
  }

 private:
  int fd_;
};

}  // namespace curvarium
