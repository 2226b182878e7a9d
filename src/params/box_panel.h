// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "params/box_texts.h"
#include "params/parameter_set.h"

namespace curvarium {

// How a front end's parameter panel shows one box and its label for a picture type.
enum class BoxPresence { kShown, kHidden, kHiddenDisabled };

struct BoxPanel {
  // One per box, in the order of kBoxFields.
  std::array<BoxPresence, kBoxFields.size()> boxes;
  // The picture chooses M itself: M's box is hidden and its label says "autoscale", greyed.
  bool m_autoscaled;

  constexpr BoxPresence operator[](ParameterField field) const { return boxes[BoxIndex(field)]; }
};

// Indexed by picture type; the boxes a, b, c, d, M, N.
inline constexpr std::array<BoxPanel, kPictureTypeCount> kBoxPanels = [] {
  constexpr BoxPresence S = BoxPresence::kShown;
  constexpr BoxPresence H = BoxPresence::kHidden;
  constexpr BoxPresence X = BoxPresence::kHiddenDisabled;
  return std::array<BoxPanel, kPictureTypeCount>{{
      {{S, S, S, H, S, S}, false},  // Hopalong
      {{H, H, H, H, S, H}, false},  // CircleSquare
      {{H, H, H, H, H, S}, true},   // Mandelbrot
      {{S, X, X, X, X, S}, true},   // Graphtals
      {{S, S, S, S, H, S}, true},   // Epicycloid
      {{S, S, S, S, H, S}, true},   // Hypocycloid
      {{S, S, H, H, H, S}, true},   // Corners
      {{S, X, S, X, X, S}, true},   // Koch snowflake
      {{H, H, H, H, H, S}, true},   // Dragon curve
  }};
}();

constexpr const BoxPanel& PanelOf(int picture_type) {
  return kBoxPanels[static_cast<std::size_t>(picture_type)];
}

}  // namespace curvarium
