// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "cli/view_options.h"
#include "document/picture_document.h"
#include "files/output_file.h"
#include "files/picture_format.h"
#include "files/picture_source.h"

namespace curvarium {

// The view a picture is drawn through: the options' applied to the view `source` records (no
// source: none). Raises ViewError when it is refused.
std::optional<ViewTexts> ViewToDraw(const ViewOptions& options, const PictureSource* source);

// The document's file in `format`, through its view, with the print resolution of --dpi in a
// PNG larger than the area (single pictures; sweeps and batches write without it).
void WriteViewFile(const PictureDocument& document, PictureFormat format,
                   const ViewOptions& options, ByteSink& sink);

}  // namespace curvarium
