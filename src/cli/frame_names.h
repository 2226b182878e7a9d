// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace curvarium {

// Whether a file name asks for an animated GIF (".gif", any letter case).
bool IsAnimationName(std::string_view file_name);

// A file name for the frames of a family, printf style: at most one %d conversion for the frame
// number (with flags, width and precision, as in f%04d.png) and %% for a percent sign.
class FrameNamePattern {
 public:
  struct Parsed;
  static Parsed Parse(std::string_view pattern);

  // Whether the pattern holds a %d, so that every frame gets a file of its own.
  bool numbered() const { return !conversion_.empty(); }

  // The file name of frame `number` (1 for the first frame).
  std::string Name(int number) const;

 private:
  std::string before_;
  std::string conversion_;  // "%04d" and the like; empty for none
  std::string after_;
};

struct FrameNamePattern::Parsed {
  std::optional<FrameNamePattern> pattern;  // nothing when refused
  std::string error;                        // what is wrong, for the user
};

}  // namespace curvarium
