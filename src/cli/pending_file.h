// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "document/picture_document.h"
#include "files/output_file.h"

namespace curvarium {

// A picture's file made by a worker and written later by the thread that writes the files in
// order. A BMP, PNG or GIF is encoded by the worker and held as its bytes (a few hundred
// kilobytes at most); an SVG keeps the picture it is drawn again from while it is written, as
// its elements grow with the picture and are never held in memory.
// About how much memory the file of a picture seen through `view` (nothing: the area) takes
// while it is made and until it is written: the encoded bytes (three a pixel for a BMP, at
// most about one for the compressed formats) and the band the view is drawn in.
std::size_t PendingFileBytes(const std::optional<ViewTexts>& view, PictureFormat format);

class PendingFile {
 public:
  PendingFile() = default;
  // A file made already.
  explicit PendingFile(std::string bytes) : bytes_(std::move(bytes)) {}
  // The file of `document` in `format` as `options` say; an SVG's document must not change
  // until it is written.
  PendingFile(std::shared_ptr<const PictureDocument> document, PictureFormat format,
              const FileOptions& options);

  bool empty() const { return bytes_.empty() && !svg_; }

  // Writes the file to `path` through an OutputFile that treats a link at `path` as `links`
  // says.
  void Write(const std::filesystem::path& path,
             OutputFile::Links links = OutputFile::Links::kFollow) const;

 private:
  std::string bytes_;
  std::shared_ptr<const PictureDocument> svg_;
  PictureFormat svg_format_ = PictureFormat::kSvg;
  FileOptions options_;
};

}  // namespace curvarium
