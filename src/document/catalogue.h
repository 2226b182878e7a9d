// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/picture_format.h"
#include "generators/generate_captions.h"
#include "generators/recorded_generation.h"
#include "params/box_panel.h"
#include "params/box_texts.h"
#include "params/input_limits.h"
#include "params/picture_names.h"
#include "params/picture_types.h"
#include "params/recommended_sets.h"
#include "params/view.h"

namespace curvarium {

// What a front end lists, labels and bounds, in one place: every front end reads these
// instead of keeping lists of its own.
//
// Picture types: the kPictureTypeCount rows of kPictureTypes (params/picture_types.h),
// numbered from 0 in list order, each with its name (also in kPictureTypeNames), panel and
// kind; a command-line name is CommandName(name) and FindPictureType reads either form.
// Colour schemes: kColourSchemeNames, found by FindColourScheme.
// Boxes: kBoxFields, one per box a, b, c, d, M, N in the window's order (its `name` names it
// in records, sweeps and options); BoxText(texts, field) reaches a box's text.
// The panel: PanelOf(type) says which boxes and labels a type shows, hidden or disabled, and
// whether M's label says kAutoscaleCaption instead.
// Formats: kPictureFormats (files/picture_format.h), one row per format the program writes.
// The caption of "Generate!" while idle and while a generation runs: kGenerateCaption,
// kWorkingCaption.

// The label beside each box, in the order of kBoxFields.
inline constexpr std::array<std::string_view, kBoxFields.size()> kBoxLabels = {
    "a=", "b=", "c=", "d=", "M=", "N=",
};
// The label beside the box of `field`.
constexpr std::string_view BoxLabel(ParameterField field) {
  return kBoxLabels[static_cast<std::size_t>(field)];
}
// M's label when the picture chooses M itself.
inline constexpr std::string_view kAutoscaleCaption = "      autoscale";

// The names of the types that reseed from the clock, as the type list has them, in list order
// and separated by ", " ("Graphtals, Dragon curve"), for the texts that say what a seed does.
std::string TypesThatReseed();

// Recommended sets, numbered 1 to kRecommendedRowCount: the choices the window shows after
// "Get Random Recommended Parameters" handed out row `row` (its type and scheme selected, the
// texts its boxes then show). Raises std::out_of_range for a row that does not exist.
GenerationChoice RecommendedChoice(int row);

// The limits front ends show and check before asking the library: the area's side
// (kAreaUnits), a view's largest side (kLargestViewSide), the frames of an animation, the
// characters of a box (kMaxBoxTextLength) and a batch line (kMaxBatchLineLength).
inline constexpr int kMostFrames = 10000;

// Where the area lies on a window's client surface (PictureDocument::SurfacePixels): area
// pixel (x, y) is client pixel (x + kAreaOffset, y + kAreaOffset), kAreaUnits on each side.
inline constexpr int kAreaOffset = 10;

}  // namespace curvarium
