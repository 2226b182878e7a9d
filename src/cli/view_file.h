// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "document/picture_document.h"
#include "document/texts.h"
#include "files/picture_source.h"

namespace curvarium {

// The view a picture is drawn through: the options' applied to the view `source` records (no
// source: none). Raises ViewError when it is refused.
std::optional<ViewTexts> ViewToDraw(const ViewOptions& options, const PictureSource* source);

}  // namespace curvarium
