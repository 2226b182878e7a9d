// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/driver.h"

#include "drawing/indicator.h"
#include "generators/generators.h"
#include "generators/recorded_generation.h"

namespace curvarium {

void FormCreate(ProgramState& state) {
  state.area.WhitenStore();
  state.UsageCounts.fill(0);
}

void PaintArea(ProgramState& state) {
  DrawIndicator(state.surface, kGreen);
  state.area.DrawFrame();
  ClearAreaAndPile(state);
  RestoreAreaAndPile(state);
}

void StartLikeTheWindow(ProgramState& state) {
  FormCreate(state);
  PaintArea(state);
}

// Safe to call when nothing is running, since it only sets the idle state; the view is optional,
// but the indicator is drawn with or without one.
void FinishGeneration(ProgramState& state) {
  state.Generating = false;
  if (state.view) state.view->SetGenerateCaption(kGenerateCaption);
  DrawIndicator(state.surface, kGreen);
}

Generator GeneratorFor(std::int32_t picture_type) {
  if (!IsPictureType(picture_type)) return nullptr;
  return kGenerators[static_cast<std::size_t>(picture_type)].draw;
}

void RunGeneration(ProgramState& state, std::int32_t picture_type, std::int32_t colour_scheme) {
  // Stored before the generator runs because generators read their settings from state.params;
  // DrawMandelbrot, for one, checks ColorScheme there.
  state.params.PictureType = picture_type;
  state.params.ColorScheme = colour_scheme;
  // Still true only if an earlier run threw before its FinishGeneration. This run then draws under
  // the idle look, and the next one takes the busy branch again.
  if (state.Generating) {
    FinishGeneration(state);
  } else {
    state.Generating = true;
    if (state.view) state.view->SetGenerateCaption(kWorkingCaption);
    DrawIndicator(state.surface, kRed);
    if (state.view) state.view->ShowBusyLookNow();
  }
  // Generators call FinishGeneration themselves, so only a type without one needs the call here.
  if (const Generator generator = GeneratorFor(picture_type)) {
    generator(state);
  } else {
    FinishGeneration(state);
  }
  // Also reached for a type without a generator, which captures the area as it stands.
  state.area.CaptureArea();
}

}  // namespace curvarium
