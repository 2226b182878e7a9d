// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/frame_files.h"

#include "files/area_image.h"
#include "files/bmp_file.h"
#include "files/gif_file.h"
#include "files/png_file.h"
#include "params/example_log.h"

namespace curvarium {

// Turns a drawn state into the bytes of one picture file and hands them to a sink, or collects
// them in memory for callers that want a string. Raster formats are encoded from the state's
// surface, while SVG comes from the recorder, which must not be null for that format. The log line
// goes into all but BMP.
void WritePictureFile(PictureFormat format, const ProgramState& state, const SvgRecorder* recorder,
                      ByteSink& sink) {
  // The line "Save" would append to the examples log, so the file tells how it was made.
  const std::string log_line = ExampleLogLine(state.params);
  switch (format) {
    case PictureFormat::kBmp:
      WriteBmp(AreaRows(state.surface), sink);
      break;
    case PictureFormat::kPng:
      sink.Write(EncodePng(AreaRows(state.surface), {{kPngTextKey, log_line}}));
      break;
    case PictureFormat::kGif: {
      const std::optional<IndexedImage> indexed = ToIndexed(AreaImage(state.surface));
      // Thrown before the sink receives anything, so colours are never silently reduced.
      if (!indexed) throw GifError("cannot encode the picture as GIF: more than 256 colours");
      sink.Write(EncodeGif(*indexed, log_line));
      break;
    }
    case PictureFormat::kSvg:
      sink.Write(recorder->Document(log_line));
      break;
  }
}

std::string PictureFileBytes(PictureFormat format, const ProgramState& state,
                             const SvgRecorder* recorder) {
  // If encoding throws, the partial bytes are discarded with the sink.
  StringSink sink;
  WritePictureFile(format, state, recorder, sink);
  return sink.TakeBytes();
}

}  // namespace curvarium
