// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/view_file.h"

#include <variant>

#include "document/view_drawing.h"
#include "files/picture_writer.h"

namespace curvarium {

std::optional<ViewTexts> ViewToDraw(const ViewOptions& options, const PictureSource* source) {
  std::optional<ViewTexts> recorded;
  if (source != nullptr) {
    if (const auto* record = std::get_if<PictureRecord>(source)) recorded = record->view;
  }
  const ResolvedView resolved = ResolveView(options, recorded);
  if (!resolved.error.empty()) throw ViewError(resolved.error);
  return resolved.view;
}

void WriteViewFile(const PictureDocument& document, PictureFormat format,
                   const ViewOptions& options, ByteSink& sink) {
  const std::optional<PlaneView> view = document.View();
  if (view && format == PictureFormat::kPng && options.dpi) {
    const ProgramState& state = document.state();
    WriteRowsFile(format, ViewRows(state.pile, state.random.clock(), *view), state, sink,
                  options.dpi);
    return;
  }
  document.WriteFile(format, sink);
}

}  // namespace curvarium
