// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "generators/program_state.h"
#include "params/picture_record.h"

namespace curvarium {

// The pile: ProgramState::pile holds the generations on the area since the last "Clear", in
// the order they were drawn, each with the seed and pen it started from and the reseeds it
// took, so that drawing them again in order on a fresh program gives the same pixels.
// ProgramState::stored_pile holds the generations whose pixels the store (AreaPixels) holds.
// - Generate: a generation that ran to its end joins the pile, and the store then holds the
//   whole pile. One cut short by an arithmetic error joins the pile (its partial pixels stay on
//   the area); it joins the stored pile only if its type plots into the store as it draws,
//   since the capture is skipped. A refused or unreadable generation, or an index that is no
//   picture type, changes neither.
// - ClearAreaAndPile: the area is white and the pile empty; the stored pile is kept, since
//   "Clear" does not touch the store.
// - RestoreAreaAndPile (the repaint): the area shows the store again, so the pile becomes the
//   stored pile; the very first repaint, which paints nothing back, leaves the pile alone.

// What "Generate!" is given: the selections of the two lists and the texts of the six boxes.
struct GenerationChoice {
  std::int32_t picture_type = 0;
  std::int32_t color_scheme = 0;
  EditTexts texts;
};

struct GenerateOutcome {
  enum class Result {
    kDrawn,           // the generator ran to its end
    kRejected,        // the parameters failed their tests; nothing was drawn
    kReadError,       // an arithmetic error while reading the parameters; nothing was drawn
    kGeneratorError,  // an arithmetic error inside the generator; the picture is partial
    // A replayed generation took another number of reseeds than its record holds; what it
    // drew until then stays. ReplayGeneration raises this as RecordError; a picture document
    // reports it as this value.
    kRecordError,
  };
  Result result = Result::kDrawn;
  // The warning (lines separated by CR, as the warning box gets it) or the error text.
  std::string message;

  bool drew() const { return result == Result::kDrawn || result == Result::kGeneratorError; }
};

// "Generate!": reads and tests the texts, then runs the driver and the generator. A generation
// that drew (also one cut short by an arithmetic error, whose pixels stay on the area) is added
// to state.pile with the seed and the pen position it started from and every value its
// reseeds took from the clock; a refused or unreadable set adds nothing.
GenerateOutcome Generate(ProgramState& state, const GenerationChoice& choice);

// Draws a recorded generation again on `state`: the seed and the pen as they were when it
// started, each reseed giving the recorded value in turn (or, with `recorded_reseeds` false,
// whatever the state's clock gives), then Generate. Raises RecordError when the generation
// reseeds another number of times than the record holds.
GenerateOutcome ReplayGeneration(ProgramState& state, const GenerationRecord& generation,
                                 bool recorded_reseeds = true);

// "Clear": whitens the area; nothing is left on it, so the pile is emptied.
void ClearAreaAndPile(ProgramState& state);

// The repaint's restoration of the area from AreaPixels: the area then shows what the store
// holds, so the pile becomes the generations behind the store.
void RestoreAreaAndPile(ProgramState& state);

}  // namespace curvarium
