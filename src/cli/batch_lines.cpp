// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace curvarium {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

// One read into `block`: its size, 0 at the end, -1 with errno set on failure.
ssize_t ReadBlock(int fd, char* block) {
  ssize_t size;
  do {
    size = ::read(fd, block, kBlockSize);
  } while (size < 0 && errno == EINTR);
  return size;
}

}  // namespace

// Replaces the whole buffer, so it may run only once every byte in it has been consumed. The end
// and a read error both latch `at_end_`, and no further read is tried.
bool BatchLineReader::Fill() {
  if (at_end_) return false;
  buffer_.resize(kBlockSize);
  const ssize_t size = ReadBlock(fd_, buffer_.data());
  if (size <= 0) {
    if (size < 0) error_ = errno;
    at_end_ = true;
    buffer_.clear();
    start_ = 0;
    return false;
  }
  buffer_.resize(static_cast<std::size_t>(size));
  start_ = 0;
  return true;
}

std::optional<BatchLine> BatchLineReader::Next() {
  BatchLine line;
  bool started = false;
  while (true) {
    if (start_ >= buffer_.size() && !Fill()) {
      // A last line without its line end is still handed over; after a final line break nothing
      // was started, so no empty line follows.
      if (!started) return std::nullopt;
      return line;
    }
    started = true;
    const std::size_t end = std::min(buffer_.find('\n', start_), buffer_.size());
    const std::size_t size = end - start_;
    // The cap covers all pieces of a line: with a cap of 10, 8 bytes held and 3 more make it too
    // long.
    if (!line.too_long && line.text.size() + size > cap_) {
      line.too_long = true;
      line.text.clear();
      line.text.shrink_to_fit();
    }
    if (!line.too_long) line.text.append(buffer_, start_, size);
    // Without a line break this lands one past the buffer's size, hence the >= test above.
    start_ = end + 1;
    if (end < buffer_.size()) return line;
  }
}

std::optional<long long> CountLines(int fd) {
  std::string block(kBlockSize, '\0');
  long long lines = 0;
  bool open_line = false;
  while (true) {
    const ssize_t size = ReadBlock(fd, block.data());
    if (size < 0) return std::nullopt;
    if (size == 0) return lines + (open_line ? 1 : 0);
    const auto end = block.begin() + size;
    lines += std::count(block.begin(), end, '\n');
    // "a\nb" gives one break plus an open line, 2, as Next would.
    open_line = *(end - 1) != '\n';
  }
}

}  // namespace curvarium
