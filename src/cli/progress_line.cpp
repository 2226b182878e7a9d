// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress_line.h"

#include <cstdio>

namespace curvarium {

namespace {

// Keeps one terminal line current by returning to its start and printing over it. Update decides
// whether a rewrite is due, Text builds the words, and Finish ends the line. The written_ flag
// joins them: Finish prints its newline only after an Update has written, then clears the flag, so
// the destructor adds no second newline.
constexpr std::chrono::milliseconds kShortestInterval{100};

// "0:07", "12:30", "1:02:03".
std::string Duration(std::chrono::steady_clock::duration duration) {
  const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
  char text[32];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  }
  return text;
}

}  // namespace

// The member order matters: clock_ must be set before start_ calls it, and start_ before
// last_shown_ copies it.
ProgressLine::ProgressLine(std::ostream& terminal, bool shown, std::string unit, int total,
                           Clock clock)
    : terminal_(terminal),
      shown_(shown),
      unit_(std::move(unit)),
      total_(total),
      clock_(std::move(clock)),
      start_(clock_()),
      last_shown_(start_) {}

ProgressLine::~ProgressLine() {
  Finish();
}

std::string ProgressLine::Text(const std::string& unit, int done, int total,
                               std::chrono::steady_clock::duration elapsed) {
  std::string text = unit + " " + std::to_string(done);
  if (total > 0) text += " of " + std::to_string(total);
  text += "  " + Duration(elapsed) + " elapsed";
  // Zero done would divide by zero. With 12 of 60 done after 3 s, 3 * 48 / 12 gives 12 s left.
  if (done > 0 && done < total) {
    text += "  " + Duration(elapsed * (total - done) / done) + " left";
  }
  return text;
}

void ProgressLine::Update(int done) {
  if (!shown_) return;
  const auto now = clock_();
  // A total of 0 has no last picture, so the interval then applies to every call.
  if ((total_ == 0 || done < total_) && now - last_shown_ < kShortestInterval) return;
  last_shown_ = now;
  const std::string text = Text(unit_, done, total_, now - start_);
  // Blanks over what is left of a longer line before.
  const std::size_t blanks = last_length_ > text.size() ? last_length_ - text.size() : 0;
  terminal_ << '\r' << text << std::string(blanks, ' ') << std::flush;
  last_length_ = text.size();
  written_ = true;
}

void ProgressLine::Finish() {
  if (!written_) return;
  terminal_ << '\n' << std::flush;
  written_ = false;
}

}  // namespace curvarium
