// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generators/program_state.h"

namespace curvarium {

// One generator per picture type. Each reads state.params, draws through state.target, and ends
// with FinishGeneration; an arithmetic error leaves it early.
void DrawHopalong(ProgramState& state);
void DrawCircleSquare(ProgramState& state);
void DrawMandelbrot(ProgramState& state);
void DrawGraphtals(ProgramState& state);
void DrawEpicycloid(ProgramState& state);
void DrawHypocycloid(ProgramState& state);
void DrawCorners(ProgramState& state);
void DrawKochSnowflake(ProgramState& state);
void DrawDragonCurve(ProgramState& state);

}  // namespace curvarium
