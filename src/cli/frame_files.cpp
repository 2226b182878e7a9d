// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/frame_files.h"

#include "params/example_log.h"
#include "params/picture_file.h"

namespace curvarium {

std::string PictureFileBytes(PictureFormat format, const ProgramState& state,
                             const SvgRecorder* recorder) {
  // The line "Save" would append to the examples log, so the file tells how it was made.
  const std::string log_line = ExampleLogLine(state.params);
  switch (format) {
    case PictureFormat::kBmp:
      return EncodePicture(state.surface);
    case PictureFormat::kPng:
      return EncodePng(AreaImage(state.surface), log_line);
    case PictureFormat::kSvg:
      return recorder->Document(log_line);
  }
  return {};
}

}  // namespace curvarium
