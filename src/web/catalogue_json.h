// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace curvarium {

// The catalogue (document/catalogue.h) as one JSON object, what the page lists, labels and
// bounds:
//   "types": [{"name", "command", "boxes": "SSSHSS", "autoscale": bool}, ...] in list order,
//     one letter per box a, b, c, d, M, N as cv_panel gives them (S shown, H hidden, X hidden
//     and disabled);
//   "schemes": [{"name", "command"}, ...] in list order;
//   "boxes": [{"name", "label"}, ...] in the window's order, and "autoscale_caption";
//   "recommended": [{"row", "type", "scheme", "texts": {"a", ..., "N"}}, ...] for rows 1 to 38;
//   "formats": [{"name", "extension", "title", "record", "view"}, ...];
//   "limits": {"area", "largest_view_side", "most_frames", "box_text", "batch_line"}.
std::string CatalogueJson();

}  // namespace curvarium
