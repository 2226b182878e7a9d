// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "generators/generate_captions.h"
#include "generators/generators.h"
#include "generators/program_state.h"

namespace curvarium {

// Start-up: the store all white and every usage counter 0.
void FormCreate(ProgramState& state);

// The paint's drawing on the surface: the indicator figures green, the frame, the area whitened
// and painted back from the store (not on the very first paint).
void PaintArea(ProgramState& state);

// What the window does to a fresh program before the user can press anything: start-up (store
// white, usage counters 0) and the first paint (indicator, frame, white area). Headless callers
// start from here so that their pictures equal the window's.
void StartLikeTheWindow(ProgramState& state);

// Ends every generation: idle look back (Generating false, "Generate!", green figures).
void FinishGeneration(ProgramState& state);

// The generator of a picture type (kGenerators), or nullptr for an index that names no type
// (FinishGeneration runs instead).
Generator GeneratorFor(std::int32_t picture_type);

// The driver's steps after the parameters were accepted: record type and scheme, busy look (or
// recovery after an earlier error), the generator, then the capture. An arithmetic error from
// the generator propagates as RunError, leaving the busy look and skipping the capture.
void RunGeneration(ProgramState& state, std::int32_t picture_type, std::int32_t colour_scheme);

}  // namespace curvarium
