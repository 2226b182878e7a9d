// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/frame_files.h"

#include "files/area_image.h"
#include "files/bmp_file.h"
#include "files/gif_file.h"
#include "files/png_file.h"
#include "params/example_log.h"

namespace curvarium {

std::string PictureFileBytes(PictureFormat format, const ProgramState& state,
                             const SvgRecorder* recorder) {
  // The line "Save" would append to the examples log, so the file tells how it was made.
  const std::string log_line = ExampleLogLine(state.params);
  switch (format) {
    case PictureFormat::kBmp:
      return EncodeBmp(AreaImage(state.surface));
    case PictureFormat::kPng:
      return EncodePng(AreaImage(state.surface), {{kPngTextKey, log_line}});
    case PictureFormat::kGif: {
      const std::optional<IndexedImage> indexed = ToIndexed(AreaImage(state.surface));
      if (!indexed) throw GifError("cannot encode the picture as GIF: more than 256 colours");
      return EncodeGif(*indexed, log_line);
    }
    case PictureFormat::kSvg:
      return recorder->Document(log_line);
  }
  return {};
}

}  // namespace curvarium
