// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/picture_writer.h"

#include "files/area_image.h"
#include "files/bmp_file.h"
#include "files/gif_file.h"
#include "files/picture_source.h"
#include "files/png_file.h"
#include "params/example_log.h"

namespace curvarium {

void WritePictureFile(PictureFormat format, const ProgramState& state, const SvgRecorder* recorder,
                      ByteSink& sink) {
  // The line "Save" would append to the examples log, and the exact record of the pile, so the
  // file tells how it was made and can be drawn again.
  const std::string log_line = ExampleLogLine(state.params);
  const std::string record = state.pile.generations.empty() ? "" : WriteRecordLine(state.pile);
  switch (format) {
    case PictureFormat::kBmp:
      WriteBmp(AreaRows(state.surface), sink);
      break;
    case PictureFormat::kPng:
      if (record.empty()) {
        sink.Write(EncodePng(AreaRows(state.surface), {{kPngTextKey, log_line}}));
      } else {
        sink.Write(
            EncodePng(AreaRows(state.surface), {{kPngTextKey, log_line}, {kPngRecordKey, record}}));
      }
      break;
    case PictureFormat::kGif: {
      const std::optional<IndexedImage> indexed = ToIndexed(AreaImage(state.surface));
      if (!indexed) throw GifError("cannot encode the picture as GIF: more than 256 colours");
      sink.Write(EncodeGif(*indexed, log_line));
      break;
    }
    case PictureFormat::kSvg:
      sink.Write(recorder->Document(log_line, record));
      break;
  }
}

std::string PictureFileBytes(PictureFormat format, const ProgramState& state,
                             const SvgRecorder* recorder) {
  StringSink sink;
  WritePictureFile(format, state, recorder, sink);
  return sink.TakeBytes();
}

}  // namespace curvarium
