// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "drawing/colour_schemes.h"
#include "params/box_panel.h"
#include "params/field_rules.h"

namespace curvarium {

// The picture types, numbered as the items of the type list and the rows of kPictureTypes.
enum PictureTypeIndex : std::int32_t {
  kHopalong = 0,
  kCircleSquare = 1,
  kMandelbrot = 2,
  kGraphtals = 3,
  kEpicycloid = 4,
  kHypocycloid = 5,
  kCorners = 6,
  kKochSnowflake = 7,
  kDragonCurve = 8,
};

// How a picture type draws, which decides how its pixels reach the area's store and a view.
enum class PictureKind {
  // Computes each pixel of the area or of a view's raster by itself from the parameters: it
  // takes no reseed and leaves the pen where it was.
  kGrid,
  // Plots points, each written into the store as it is plotted.
  kPoints,
  // Draws with the pen only; the store takes the area when the generation ends.
  kLines,
};

// One picture type: everything the layers below the generators know of it.
struct PictureTypeRow {
  PictureTypeIndex type;
  // The item of the type list; its command-line name is CommandName(name).
  std::string_view name;
  // Which boxes and labels the parameter panel shows.
  BoxPanel panel;
  // The boxes the reading converts, in order, and what each accepts.
  std::span<const FieldRule> rules;
  PictureKind kind;
  // The Random colour scheme draws one random number per colour, in plotting order, so a row
  // of a view under that scheme depends on the rows drawn before it.
  bool random_colours_in_order;
  // The generation reseeds its random source from the clock, so that its record carries
  // `reseeds=` and a fixed clock (a seed) makes it repeat.
  bool reseeds_from_clock;
};

namespace picture_rules {

using Field = ParameterField;

inline constexpr FieldRule kHopalong[] = {
    {Field::kA, false, AnyValue, "\"a\" must be real number"},
    {Field::kB, false, AnyValue, "\"b\" must be real number"},
    {Field::kC, false, AnyValue, "\"c\" must be real number"},
    // Hopalong does not draw with d and the box is hidden, but its text must still convert.
    {Field::kD, false, AnyValue, "\"d\" must be real number"},
    {Field::kM, true, Positive, "\"M\" must be positive real number"},
    {Field::kN, true, InRange<100, 1000000>, "\"N\" must be integer from 100 to 1000000"},
};

inline constexpr FieldRule kCircleSquare[] = {
    {Field::kM, true, Positive, "\"M\" must be positive real number"},
};

inline constexpr FieldRule kMandelbrot[] = {
    {Field::kN, true, InRange<7, 100>, "\"N\" must be integer from 7 to 100"},
};

inline constexpr FieldRule kGraphtals[] = {
    {Field::kA, true, OneOrTwo, "\"a\" must be 1 or 2"},
    {Field::kN, true, InRange<1000, 1000000>, "\"N\" must be integer from 1000 to 1000000"},
};

// Epicycloid and hypocycloid read the same fields with the same texts.
inline constexpr FieldRule kCycloid[] = {
    {Field::kA, true, Positive, "\"a\" must be positive real number (circle radius)"},
    {Field::kB, true, Positive, "\"b\" must be positive real number (circle radius)"},
    {Field::kC, true, Positive, "\"c\" must be positive real number"},
    {Field::kD, true, InRange<3, 200>, "\"d\" must be real from 3 to 200 (polar step)"},
    {Field::kN, true, InRange<1, 5000>, "\"N\" must be integer from 1 to 5000 (circles quantity)"},
};

inline constexpr FieldRule kCorners[] = {
    {Field::kA, true, WholeInRange<1, 200>, "\"a\" must be integer from 1 to 200", true},
    {Field::kB, true, WholeInRange<1, 200>, "\"b\" must be integer from 1 to 200", true},
    {Field::kN, true, InRange<1, 2000>, "\"N\" must be integer from 1 to 2000"},
};

// The Koch snowflake's upper bound for c: the 80-bit value nearest 0.601, which lets "0.6" and
// "0.601" through.
inline constexpr Extended kKochRatioHigh = 0.601_x;

inline bool KochRatio(Extended stored) {
  return 0.5_x <= stored && stored <= kKochRatioHigh;
}

inline constexpr FieldRule kKochSnowflake[] = {
    {Field::kA, true, WholeInRange<3, 20>, "\"a\" must be integer from 3 to 20 (corners quantity)",
     true},
    {Field::kC, true, KochRatio, "\"c\" must be real from 0.5 to 0.6"},
    {Field::kN, true, InRange<1, 8>, "\"N\" must be integer from 1 to 8"},
};

inline constexpr FieldRule kDragonCurve[] = {
    {Field::kN, true, InRange<1, 1000000>, "\"N\" must be integer from 1 to 1000000"},
};

// A panel written as one letter per box a, b, c, d, M, N: S shown, H hidden, X hidden with
// its label greyed; `m_autoscaled` when the picture chooses M itself and M's label says so.
constexpr BoxPanel Panel(std::string_view boxes, bool m_autoscaled) {
  BoxPanel panel{{}, m_autoscaled};
  if (boxes.size() != panel.boxes.size()) throw "a panel has one letter per box";
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    switch (boxes[i]) {
      case 'S':
        panel.boxes[i] = BoxPresence::kShown;
        break;
      case 'H':
        panel.boxes[i] = BoxPresence::kHidden;
        break;
      case 'X':
        panel.boxes[i] = BoxPresence::kHiddenDisabled;
        break;
      default:
        throw "a panel's letters are S, H and X";
    }
  }
  return panel;
}

}  // namespace picture_rules

// The picture types in list order; the generators' table (generators/generators.h) lists the
// same types in the same order.
inline constexpr PictureTypeRow kPictureTypes[] = {
    {.type = kHopalong,
     .name = "Hopalong",
     .panel = picture_rules::Panel("SSSHSS", false),
     .rules = picture_rules::kHopalong,
     .kind = PictureKind::kPoints,
     .random_colours_in_order = true,
     .reseeds_from_clock = false},
    {.type = kCircleSquare,
     .name = "CircleSquare",
     .panel = picture_rules::Panel("HHHHSH", false),
     .rules = picture_rules::kCircleSquare,
     .kind = PictureKind::kGrid,
     .random_colours_in_order = false,
     .reseeds_from_clock = false},
    {.type = kMandelbrot,
     .name = "Mandelbrot",
     .panel = picture_rules::Panel("HHHHHS", true),
     .rules = picture_rules::kMandelbrot,
     .kind = PictureKind::kGrid,
     .random_colours_in_order = true,
     .reseeds_from_clock = false},
    {.type = kGraphtals,
     .name = "Graphtals",
     .panel = picture_rules::Panel("SXXXXS", true),
     .rules = picture_rules::kGraphtals,
     .kind = PictureKind::kPoints,
     .random_colours_in_order = true,
     .reseeds_from_clock = true},
    {.type = kEpicycloid,
     .name = "Epicycloid",
     .panel = picture_rules::Panel("SSSSHS", true),
     .rules = picture_rules::kCycloid,
     .kind = PictureKind::kLines,
     .random_colours_in_order = true,
     .reseeds_from_clock = false},
    {.type = kHypocycloid,
     .name = "Hypocycloid",
     .panel = picture_rules::Panel("SSSSHS", true),
     .rules = picture_rules::kCycloid,
     .kind = PictureKind::kLines,
     .random_colours_in_order = true,
     .reseeds_from_clock = false},
    {.type = kCorners,
     .name = "Corners",
     .panel = picture_rules::Panel("SSHHHS", true),
     .rules = picture_rules::kCorners,
     .kind = PictureKind::kLines,
     .random_colours_in_order = true,
     .reseeds_from_clock = false},
    {.type = kKochSnowflake,
     .name = "Koch snowflake",
     .panel = picture_rules::Panel("SXSXXS", true),
     .rules = picture_rules::kKochSnowflake,
     .kind = PictureKind::kLines,
     .random_colours_in_order = true,
     .reseeds_from_clock = false},
    {.type = kDragonCurve,
     .name = "Dragon curve",
     .panel = picture_rules::Panel("HHHHHS", true),
     .rules = picture_rules::kDragonCurve,
     .kind = PictureKind::kPoints,
     .random_colours_in_order = true,
     .reseeds_from_clock = true},
};

inline constexpr int kPictureTypeCount = static_cast<int>(std::size(kPictureTypes));

static_assert(
    [] {
      for (int i = 0; i < kPictureTypeCount; ++i) {
        if (kPictureTypes[i].type != i) return false;
      }
      return true;
    }(),
    "every row of kPictureTypes sits at its type's index");

// Each row reads its boxes in the boxes' order, each at most once, and reads every box its
// panel shows, so that no shown box is ignored and the warnings come in the boxes' order.
static_assert(
    [] {
      for (const PictureTypeRow& row : kPictureTypes) {
        std::array<bool, kBoxFields.size()> read{};
        std::size_t last = 0;
        for (const FieldRule& rule : row.rules) {
          const std::size_t box = BoxIndex(rule.field);
          if (read[box] || box < last) return false;
          read[box] = true;
          last = box;
        }
        for (std::size_t box = 0; box < kBoxFields.size(); ++box) {
          if (row.panel.boxes[box] == BoxPresence::kShown && !read[box]) return false;
        }
      }
      return true;
    }(),
    "every row of kPictureTypes reads its shown boxes once each, in the boxes' order");

constexpr bool IsPictureType(std::int32_t picture_type) {
  return picture_type >= 0 && picture_type < kPictureTypeCount;
}

// The row of a picture type; IsPictureType(picture_type) must hold.
constexpr const PictureTypeRow& PictureTypeOf(std::int32_t picture_type) {
  return kPictureTypes[static_cast<std::size_t>(picture_type)];
}

constexpr const BoxPanel& PanelOf(std::int32_t picture_type) {
  return PictureTypeOf(picture_type).panel;
}

// Whether every row of a view's raster of a generation can be drawn without the rows above it:
// a grid picture whose colours draw no random numbers in plotting order.
constexpr bool RowsDrawAlone(std::int32_t picture_type, std::int32_t colour_scheme) {
  if (!IsPictureType(picture_type)) return false;
  const PictureTypeRow& row = PictureTypeOf(picture_type);
  return row.kind == PictureKind::kGrid &&
         !(row.random_colours_in_order && colour_scheme == kSchemeRandom);
}

}  // namespace curvarium
