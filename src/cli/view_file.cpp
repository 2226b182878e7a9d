// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/view_file.h"

#include <variant>

namespace curvarium {

// Takes the recorded view from a source that holds a PictureRecord, lets ResolveView combine it
// with the options, and raises its error text as ViewError.
std::optional<ViewTexts> ViewToDraw(const ViewOptions& options, const PictureSource* source) {
  std::optional<ViewTexts> recorded;
  if (source != nullptr) {
    if (const auto* record = std::get_if<PictureRecord>(source)) recorded = record->view;
  }
  const ResolvedView resolved = ResolveView(options, recorded);
  if (!resolved.error.empty()) throw ViewError(resolved.error);
  return resolved.view;
}

}  // namespace curvarium
