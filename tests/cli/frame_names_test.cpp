// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/frame_names.h"

#include <gtest/gtest.h>

namespace curvarium {
namespace {

// Checks the file names made from printf-style frame patterns, and which names count as
// animations. A pattern is parsed first, and only a successful parse gives an object that can name
// frames and tell whether it holds a frame number.
TEST(FrameNamePatternTest, NamesFramesPrintfStyle) {
  struct Case {
    const char* pattern;
    int number;
    const char* name;
    bool numbered;
  };
  // The width is a minimum: %04d turns 7 into 0007 but leaves 12345 whole. A doubled percent sign
  // yields one sign and is no frame number, so 100%%.png is not numbered.
  const Case cases[] = {
      {"frames/f%04d.png", 7, "frames/f0007.png", true},
      {"f%04d.png", 12345, "f12345.png", true},
      {"%d.bmp", 10000, "10000.bmp", true},
      {"f%-3d.svg", 5, "f5  .svg", true},
      {"%%%d%%.png", 3, "%3%.png", true},
      {"f%.3d.png", 4, "f004.png", true},
      {"pile.png", 9, "pile.png", false},
      {"100%%.png", 9, "100%.png", false},
  };
  for (const Case& c : cases) {
    const FrameNamePattern::Parsed parsed = FrameNamePattern::Parse(c.pattern);
    ASSERT_TRUE(parsed.pattern) << c.pattern << ": " << parsed.error;
    EXPECT_EQ(parsed.pattern->Name(c.number), c.name);
    EXPECT_EQ(parsed.pattern->numbered(), c.numbered) << c.pattern;
  }
}

// Only one frame number and nothing printf would read from elsewhere: no %s, %n, %x, *.
TEST(FrameNamePatternTest, RefusesEveryOtherConversion) {
  // The last two patterns do use %d, but with a width or precision of 100, which is too large. The
  // error must quote the pattern.
  for (const char* pattern : {"f%s.png", "f%n.png", "f%x.png", "f%*d.png", "f%ld.png", "f%.png",
                              "f%", "%d%d.png", "f%100d.png", "f%.100d.png"}) {
    const FrameNamePattern::Parsed parsed = FrameNamePattern::Parse(pattern);
    EXPECT_FALSE(parsed.pattern) << pattern;
    EXPECT_NE(parsed.error.find(pattern), std::string::npos) << parsed.error;
  }
}

// The ending needs its dot and must come last; its case does not matter.
TEST(FrameNamePatternTest, AnimationsAreGifFiles) {
  EXPECT_TRUE(IsAnimationName("a.gif"));
  EXPECT_TRUE(IsAnimationName("dir/A.GIF"));
  EXPECT_FALSE(IsAnimationName("gif"));
  EXPECT_FALSE(IsAnimationName("a.gif.png"));
}

}  // namespace
}  // namespace curvarium
