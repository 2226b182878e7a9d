// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "generators/program_state.h"
#include "params/picture_types.h"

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

using Generator = void (*)(ProgramState&);

struct GeneratorRow {
  PictureTypeIndex type;
  Generator draw;
};

// The generator of each picture type, in the order of kPictureTypes (params/picture_types.h).
inline constexpr std::array<GeneratorRow, kPictureTypeCount> kGenerators = {{
    {kHopalong, DrawHopalong},
    {kCircleSquare, DrawCircleSquare},
    {kMandelbrot, DrawMandelbrot},
    {kGraphtals, DrawGraphtals},
    {kEpicycloid, DrawEpicycloid},
    {kHypocycloid, DrawHypocycloid},
    {kCorners, DrawCorners},
    {kKochSnowflake, DrawKochSnowflake},
    {kDragonCurve, DrawDragonCurve},
}};

// A row left out shifts the rows after it, and an empty last row has the type 0, so comparing
// the types finds it. The function addresses are not compared with null: builds that keep null
// checks (the sanitizers) do not take such a comparison as a constant.
static_assert(
    [] {
      for (int i = 0; i < kPictureTypeCount; ++i) {
        if (kGenerators[i].type != kPictureTypes[i].type) return false;
      }
      return true;
    }(),
    "kGenerators has one generator for each row of kPictureTypes, in the same order");

}  // namespace curvarium
