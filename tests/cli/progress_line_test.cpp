// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace curvarium {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(ProgressLineTest, TextTellsDoneElapsedAndLeft) {
  EXPECT_EQ(ProgressLine::Text("frame", 12, 60, seconds(3)),
            "frame 12 of 60  0:03 elapsed  0:12 left");
  EXPECT_EQ(ProgressLine::Text("line", 1, 3, seconds(3725)),
            "line 1 of 3  1:02:05 elapsed  2:04:10 left");
  EXPECT_EQ(ProgressLine::Text("frame", 0, 5, milliseconds(10)), "frame 0 of 5  0:00 elapsed");
  EXPECT_EQ(ProgressLine::Text("frame", 5, 5, seconds(61)), "frame 5 of 5  1:01 elapsed");
}

// A batch read from a pipe does not know its number of lines.
TEST(ProgressLineTest, AnUnknownTotalShowsWhatIsDoneAndTheTime) {
  EXPECT_EQ(ProgressLine::Text("line", 12, 0, seconds(3)), "line 12  0:03 elapsed");
}

// The line is rewritten in place with a carriage return, not more than ten times a second
// except for the last picture, and ends with a line feed.
TEST(ProgressLineTest, RewritesOneLineOnATerminal) {
  std::ostringstream terminal;
  auto now = std::chrono::steady_clock::time_point();
  {
    ProgressLine line(terminal, true, "frame", 3, [&now] { return now; });
    now += milliseconds(150);
    line.Update(1);
    now += milliseconds(50);
    line.Update(2);  // too soon after the first
    now += milliseconds(10);
    line.Update(3);
  }
  // Blanks cover the end of the longer line before.
  EXPECT_EQ(terminal.str(), "\rframe 1 of 3  0:00 elapsed  0:00 left\rframe 3 of 3  0:00 elapsed" +
                                std::string(11, ' ') + "\n");
}

TEST(ProgressLineTest, SilentWhenNotShown) {
  std::ostringstream terminal;
  {
    ProgressLine line(terminal, false, "frame", 2);
    line.Update(1);
    line.Update(2);
    line.Finish();
  }
  EXPECT_EQ(terminal.str(), "");
}

}  // namespace
}  // namespace curvarium
