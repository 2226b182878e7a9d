// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "document/picture_document.h"
#include "generators/driver.h"

namespace curvarium {
namespace {

const GenerationChoice kHopalongChoice{
    kHopalong, kSchemeGroups, {"-1", "0.5", "3", "1.0", "20", "50000"}};
const GenerationChoice kCornersChoice{kCorners, kSchemeGroups, {"13", "12", "", "", "", "13"}};

// The hook sees the points and lines as they are drawn and changes neither the picture nor
// the SVG that a recorder watching beside it writes.
TEST(DrawingProgressTest, TicksWhileDrawingWithoutChangingThePictureOrItsRecording) {
  int ticks = 0;
  int ticks_at_last_look = 0;
  PictureDocument watched;
  PictureDocument::Options options{SystemTimeOfDay, true};
  options.progress = [&] {
    ++ticks;
    // The picture may be read while it grows.
    EXPECT_EQ(watched.Pixels().width, 401);
  };
  options.progress_interval = 100;
  watched = PictureDocument(options);
  ASSERT_EQ(watched.Generate(kHopalongChoice).result, GenerateOutcome::Result::kDrawn);
  EXPECT_GE(ticks, 300);
  ticks_at_last_look = ticks;
  ASSERT_EQ(watched.Generate(kCornersChoice).result, GenerateOutcome::Result::kDrawn);
  EXPECT_GT(ticks, ticks_at_last_look);

  PictureDocument unwatched({SystemTimeOfDay, true});
  ASSERT_EQ(unwatched.Generate(kHopalongChoice).result, GenerateOutcome::Result::kDrawn);
  ASSERT_EQ(unwatched.Generate(kCornersChoice).result, GenerateOutcome::Result::kDrawn);
  EXPECT_EQ(watched.RgbBytes(), unwatched.RgbBytes());
  EXPECT_EQ(watched.FileBytes(PictureFormat::kSvg), unwatched.FileBytes(PictureFormat::kSvg));
}

}  // namespace
}  // namespace curvarium
