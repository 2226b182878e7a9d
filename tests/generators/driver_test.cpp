// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/driver.h"

#include <gtest/gtest.h>

#include "reference_picture.h"

namespace curvarium {
namespace {

// Stands in for the window's view: both callbacks append to one list, so a test can compare the
// captions and the request to show the busy look in exact order.
class RecordingView : public DriverView {
 public:
  // Copies the text, since a string_view may not outlive the call.
  void SetGenerateCaption(std::string_view caption) override { captions.emplace_back(caption); }
  void ShowBusyLookNow() override { captions.emplace_back("<shown>"); }
  std::vector<std::string> captions;
};

TEST(DriverTest, TypeOutsideTheTableDrawsNothingEndsIdleAndStillCaptures) {
  FreshProgram program;
  ProgramState& state = program.state;
  RecordingView view;
  state.view = &view;
  state.surface.SetPixel(20, 30, kBlue);  // shown, not yet in the store
  for (std::int32_t type : {9, -1}) {
    RunGeneration(state, type, 4);
    EXPECT_FALSE(state.Generating);
    EXPECT_EQ(state.params.PictureType, type);
    EXPECT_EQ(state.params.ColorScheme, 4);
    // Client (20, 30) is area (10, 20), as the area starts 10 pixels in; the store runs column by
    // column, so its index is x * 401 + y = 4030.
    EXPECT_EQ(state.area.AreaPixels()[10 * 401 + 20], kBlue);
    EXPECT_EQ(state.surface.GetPixel(448, 391), kGreen);
  }
  // One view serves both passes, hence the sequence twice.
  EXPECT_EQ(view.captions, (std::vector<std::string>{"Working...", "<shown>", "Generate!",
                                                      "Working...", "<shown>", "Generate!"}));
}

TEST(DriverTest, PressAfterAnInterruptedGenerationRestoresTheIdleLookFirst) {
  FreshProgram program;
  ProgramState& state = program.state;
  RecordingView view;
  state.view = &view;
  // With the flag already set, the run reports "Generate!" twice and never "Working...".
  state.Generating = true;  // as left by an arithmetic error
  RunGeneration(state, 99, 0);
  EXPECT_FALSE(state.Generating);
  EXPECT_EQ(view.captions, (std::vector<std::string>{"Generate!", "Generate!"}));
}

}  // namespace
}  // namespace curvarium
