// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

namespace curvarium {

// One line on a terminal that rewrites itself as pictures are done: how many of how many, the
// time since the start and an estimate of the time left; only how many and the time when the
// total is 0, unknown. Silent when not `shown` (standard error is a file or a pipe, or
// --quiet).
class ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  ProgressLine(std::ostream& terminal, bool shown, std::string unit, int total,
               Clock clock = std::chrono::steady_clock::now);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // `done` pictures are finished. The line is rewritten at most ten times a second, and always
  // for the last picture.
  void Update(int done);

  // Ends the line, so that what is written next starts on a line of its own. Done by the
  // destructor too.
  void Finish();

  // The text of the line: "frame 12 of 60  0:03 elapsed  0:12 left".
  static std::string Text(const std::string& unit, int done, int total,
                          std::chrono::steady_clock::duration elapsed);

 private:
  std::ostream& terminal_;
  bool shown_;
  std::string unit_;
  int total_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_shown_;
  std::size_t last_length_ = 0;
  bool written_ = false;
};

}  // namespace curvarium
