// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "params/box_texts.h"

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

}  // namespace curvarium
