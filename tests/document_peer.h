// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/picture_document.h"

namespace curvarium {

// The program inside a document, for tests that set up or look at what no front end may: the
// seed, a pile assigned by hand, the store behind the area.
struct DocumentPeer {
  static ProgramState& State(PictureDocument& document) { return *document.state_; }
  static const ProgramState& State(const PictureDocument& document) { return *document.state_; }
};

}  // namespace curvarium
