// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pending_file.h"

#include <algorithm>

#include "document/view_drawing.h"
#include "files/output_file.h"

namespace curvarium {

std::size_t PendingFileBytes(const std::optional<ViewTexts>& view, PictureFormat format) {
  const std::size_t pixels =
      view ? static_cast<std::size_t>(view->width) * static_cast<std::size_t>(view->height)
           : std::size_t{kAreaUnits} * kAreaUnits;
  // A band's drawing surface and its rows, four bytes a pixel each.
  const std::size_t band = 8 * std::min(pixels, kViewBandPixels);
  switch (format) {
    case PictureFormat::kBmp:
      return band + 3 * pixels;
    case PictureFormat::kSvg:
    case PictureFormat::kPlotterSvg:
      return band;
    case PictureFormat::kPng:
    case PictureFormat::kGif:
      break;
  }
  return band + pixels;
}

PendingFile::PendingFile(std::shared_ptr<const PictureDocument> document, PictureFormat format,
                         const FileOptions& options) {
  if (IsVectorFormat(format)) {
    svg_ = std::move(document);
    svg_format_ = format;
    options_ = options;
  } else {
    bytes_ = document->FileBytes(format, options);
  }
}

void PendingFile::Write(const std::filesystem::path& path, OutputFile::Links links) const {
  OutputFile file(path, links);
  if (svg_) {
    svg_->WriteFile(svg_format_, file, options_);
  } else {
    file.Write(bytes_);
  }
  file.Commit();
}

}  // namespace curvarium
