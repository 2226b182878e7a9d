// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/picture_writer.h"

#include <stdexcept>

#include "files/area_image.h"
#include "files/bmp_file.h"
#include "files/gif_file.h"
#include "files/picture_source.h"
#include "files/png_file.h"
#include "params/example_log.h"

namespace curvarium {

namespace {

RgbImage RowsImage(const ImageRows& rows) {
  RgbImage image(rows.width(), rows.height());
  for (int y = 0; y < image.height; ++y) rows.ReadRow(y, &image.pixels[image.Index(0, y)]);
  return image;
}

}  // namespace

void WriteRowsFile(PictureFormat format, const ImageRows& rows, const ProgramState& state,
                   ByteSink& sink, std::optional<int> dots_per_inch) {
  // The line "Save" would append to the examples log, and the exact record of the pile, so the
  // file tells how it was made and can be drawn again.
  const std::string log_line = ExampleLogLine(state.params);
  const std::string record = state.pile.generations.empty() ? "" : WriteRecordLine(state.pile);
  switch (format) {
    case PictureFormat::kBmp:
      WriteBmp(rows, sink, dots_per_inch);
      break;
    case PictureFormat::kPng:
      if (record.empty()) {
        sink.Write(EncodePng(rows, {{kPngTextKey, log_line}}, dots_per_inch));
      } else {
        sink.Write(
            EncodePng(rows, {{kPngTextKey, log_line}, {kPngRecordKey, record}}, dots_per_inch));
      }
      break;
    case PictureFormat::kGif: {
      const std::optional<IndexedImage> indexed = ToIndexed(RowsImage(rows));
      if (!indexed) throw GifError("cannot encode the picture as GIF: more than 256 colours");
      sink.Write(EncodeGif(*indexed, log_line));
      break;
    }
    case PictureFormat::kSvg:
    case PictureFormat::kPlotterSvg:
      throw std::logic_error("an SVG is written from its recorder");
  }
}

void WritePictureFile(PictureFormat format, const ProgramState& state, const SvgRecorder* recorder,
                      ByteSink& sink, std::optional<int> dots_per_inch) {
  if (format == PictureFormat::kSvg) {
    const std::string log_line = ExampleLogLine(state.params);
    const std::string record = state.pile.generations.empty() ? "" : WriteRecordLine(state.pile);
    sink.Write(recorder->Document(log_line, record));
    return;
  }
  WriteRowsFile(format, AreaRows(state.surface), state, sink, dots_per_inch);
}

std::string PictureFileBytes(PictureFormat format, const ProgramState& state,
                             const SvgRecorder* recorder) {
  StringSink sink;
  WritePictureFile(format, state, recorder, sink);
  return sink.TakeBytes();
}

}  // namespace curvarium
