// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "files/picture_source.h"

namespace curvarium {

// What --from names, read: the source, and whether it is a line of an examples log (which keeps
// six decimals and no seed).
struct LoadedSource {
  PictureSource source;
  bool from_log = false;
};

// Reads SOURCE as --from names it: "-" for standard input, a file, or FILE:K for line K of an
// examples log when FILE:K is no file itself. Raises SourceError whose text starts with SOURCE
// ("t.png: no Curvarium record").
LoadedSource LoadSource(const std::string& name);

}  // namespace curvarium
