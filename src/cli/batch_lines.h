// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace curvarium {

// One line of a batch, without its line end.
struct BatchLine {
  std::string text;  // empty when the line is too long
  bool too_long = false;
};

// The lines of a file read one at a time, so that memory holds one line at most whatever the
// file holds (standard input or /dev/zero as well): a line longer than the cap is read to its
// end but handed over only as too long.
class BatchLineReader {
 public:
  BatchLineReader(int fd, std::size_t cap) : fd_(fd), cap_(cap) {}

  // The next line, or nothing at the end of the input or after a read error.
  std::optional<BatchLine> Next();

  // The errno value of the read error that ended the input, or 0.
  int error() const { return error_; }

 private:
  bool Fill();

  int fd_;
  std::size_t cap_;
  std::string buffer_;
  std::size_t start_ = 0;  // where the next line starts in buffer_
  bool at_end_ = false;
  int error_ = 0;
};

// The number of lines of the file `fd` reads (a last line without its end counts), reading
// it in blocks; nothing when it cannot be read.
std::optional<long long> CountLines(int fd);

}  // namespace curvarium
