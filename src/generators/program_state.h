// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/random_source.h"
#include "drawing/client_surface.h"
#include "drawing/colour_schemes.h"
#include "drawing/drawing_area.h"
#include "drawing/drawing_target.h"
#include "generators/band_draws.h"
#include "params/parameter_set.h"
#include "params/picture_record.h"
#include "params/recommended_sets.h"

namespace curvarium {

// What the generation driver shows of itself: the caption of "Generate!". A window puts the
// caption on its button and refreshes the screen at once when the busy look is drawn, so it is
// visible before a long generation starts; headless callers ignore both.
class DriverView {
 public:
  virtual ~DriverView() = default;
  virtual void SetGenerateCaption(std::string_view caption) = 0;
  virtual void ShowBusyLookNow() {}
};

// All program-wide state, owned by the picture document that runs the program (every front end
// draws through one) and passed by reference, so every test can start from a fresh program.
struct ProgramState {
  explicit ProgramState(TimeOfDayClock clock = SystemTimeOfDay)
      : area(surface), random(std::move(clock)), target(&area) {}
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  ClientSurface surface;
  DrawingArea area;
  ParameterSet params;
  std::array<std::uint16_t, kRecommendedRowCount> UsageCounts{};
  bool Generating = false;
  RandomSource random;
  DriverView* view = nullptr;
  // The generations on the area since the last "Clear", and the generations whose pixels
  // AreaPixels holds, which a repaint brings back.
  PictureRecord pile;
  PictureRecord stored_pile;
  // How many first generations `pile` and `stored_pile` are known to share, as the functions
  // of recorded_generation.h keep it, so that storing the pile copies only what differs. Code
  // that assigns a pile itself sets it to 0.
  std::size_t shared_pile_generations = 0;
  // What the generators draw on: the area, or while the area is drawn through a view other
  // than the default, that view's raster, the area and the surface then left alone; or a
  // recorder passing the drawing on to the area.
  DrawingTarget* target;
  // Set while a band of a raster is drawn among others: what the bands above it learned.
  BandDraws* band_draws = nullptr;

  // The colour of drawing unit k of n under the current scheme.
  Colour PickColor(std::int32_t k, std::int32_t n) {
    return curvarium::PickColor(params.ColorScheme, random, k, n);
  }
};

}  // namespace curvarium
