// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/drawing_progress.h"

#include <gtest/gtest.h>

#include "document/picture_document.h"
#include "generators/driver.h"

namespace curvarium {
namespace {

// Draws one choice with and without a DrawingProgress attached to the document's state, expecting
// callbacks while it lives, none after its destruction, and the same bytes either way.
TEST(DrawingProgressTest, TicksWhileDrawingWithoutChangingThePicture) {
  const GenerationChoice choice{kHopalong, kSchemeGroups, {"-1", "0.5", "3", "1.0", "20", "50000"}};
  PictureDocument watched;
  int ticks = 0;
  {
    // The inner scope ends the observer's life before the document draws again, as the last check
    // needs.
    DrawingProgress progress(
        watched.state(), [&ticks] { ++ticks; }, 1000);
    ASSERT_EQ(watched.Generate(choice).result, GenerateOutcome::Result::kDrawn);
  }
  EXPECT_GE(ticks, 30);

  PictureDocument unwatched;
  ASSERT_EQ(unwatched.Generate(choice).result, GenerateOutcome::Result::kDrawn);
  EXPECT_EQ(watched.RgbBytes(), unwatched.RgbBytes());
  // Gone with the observer: drawing again ticks no more.
  const int before = ticks;
  ASSERT_EQ(watched.Generate(choice).result, GenerateOutcome::Result::kDrawn);
  EXPECT_EQ(ticks, before);
}

}  // namespace
}  // namespace curvarium
