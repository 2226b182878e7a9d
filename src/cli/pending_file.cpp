// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pending_file.h"

#include "files/output_file.h"

namespace curvarium {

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

void PendingFile::Write(const std::filesystem::path& path) const {
  OutputFile file(path);
  if (svg_) {
    svg_->WriteFile(svg_format_, file, options_);
  } else {
    file.Write(bytes_);
  }
  file.Commit();
}

}  // namespace curvarium
