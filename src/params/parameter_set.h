// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/real6.h"

namespace curvarium {

// Everything one generation reads; all zero at start-up and overwritten field by field.
struct ParameterSet {
  std::int32_t PictureType = 0;
  std::int32_t ColorScheme = 0;
  Real6 ParamA;
  Real6 ParamB;
  Real6 ParamC;
  Real6 ParamD;
  Real6 ParamM;
  std::int32_t ParamN = 0;
};

}  // namespace curvarium
