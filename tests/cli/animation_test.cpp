// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/animation.h"

#include <gtest/gtest.h>

#include "files/area_image.h"
#include "files/picture_decoders.h"
#include "reference_picture.h"

namespace curvarium {
namespace {

// Every colour a picture can hold comes back from the animation's frame, pixel for pixel; any
// other colour is refused rather than changed.
TEST(AnimationTest, FramesKeepEveryDrawingColour) {
  ProgramState state;
  const Colour colours[] = {kBlack, kRed, kGreen, kBlue, kWhite, Colour{3}};
  for (int i = 0; i < 401 * 401; i += 97) {
    state.area.PlotPoint(i / 401, i % 401, colours[(i / 97) % 6]);
  }
  StringSink sink;
  GifWriter writer(sink, 401, 401, AnimationPalette());
  writer.AddFrame(AnimationFrame(AreaRows(state.surface)));
  writer.Finish();
  const std::optional<DecodedGif> gif = DecodeGif(sink.bytes());
  ASSERT_TRUE(gif);
  EXPECT_EQ(DescribeDifferences(ShownArea(state), DecodeArea(gif->Colours(0))), "");

  state.area.PlotPoint(400, 400, 0x000080);
  EXPECT_THROW(AnimationFrame(AreaRows(state.surface)), GifError);
}

}  // namespace
}  // namespace curvarium
