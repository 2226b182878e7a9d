// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pending_file.h"

#include "files/output_file.h"

namespace curvarium {

// Fills either svg_ or bytes_, and Write tells by svg_ which one to use. `document` must not be
// null.
PendingFile::PendingFile(std::shared_ptr<const PictureDocument> document, PictureFormat format,
                         std::optional<int> dots_per_inch) {
  if (format == PictureFormat::kSvg) {
    svg_ = std::move(document);
  } else {
    bytes_ = document->FileBytes(format, dots_per_inch);
  }
}

void PendingFile::Write(const std::filesystem::path& path) const {
  OutputFile file(path);
  if (svg_) {
    svg_->WriteFile(PictureFormat::kSvg, file);
  } else {
    file.Write(bytes_);
  }
  // Reached only when the writing above threw nothing, so a file cut short by an exception is not
  // committed.
  file.Commit();
}

}  // namespace curvarium
