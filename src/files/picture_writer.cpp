// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/picture_writer.h"

#include <stdexcept>

#include "files/area_image.h"
#include "files/band_join.h"
#include "files/bmp_file.h"
#include "files/gif_file.h"
#include "files/picture_source.h"
#include "files/png_file.h"
#include "params/example_log.h"

namespace curvarium {

void WriteRowsFile(PictureFormat format, const ImageRows& rows, const ProgramState& state,
                   ByteSink& sink, std::optional<int> dots_per_inch,
                   const std::optional<BandPlace>& band) {
  switch (format) {
    case PictureFormat::kBmp:
      WriteBmp(rows, sink, dots_per_inch);
      break;
    case PictureFormat::kPng: {
      std::vector<PngText> texts = PngTextsOf(state);
      if (band) texts.push_back({kPngBandKey, BandText(*band)});
      WritePng(rows, texts, dots_per_inch, sink);
      break;
    }
    case PictureFormat::kGif: {
      // The colour table comes first: the rows are read once for it and again for the pixels.
      const std::optional<std::vector<std::uint32_t>> palette = PaletteOf(rows);
      if (!palette) throw GifError("cannot encode the picture as GIF: more than 256 colours");
      WriteGif(rows, *palette, ExampleLogLine(state.params), sink);
      break;
    }
    case PictureFormat::kSvg:
    case PictureFormat::kPlotterSvg:
      throw std::logic_error("an SVG is written from its recorder");
  }
}

// The line "Save" would append to the examples log, and the exact record of the pile, so the
// file tells how it was made and can be drawn again.
std::vector<PngText> PngTextsOf(const ProgramState& state) {
  std::vector<PngText> texts = {{kPngTextKey, ExampleLogLine(state.params)}};
  if (!state.pile.generations.empty())
    texts.push_back({kPngRecordKey, WriteRecordLine(state.pile)});
  return texts;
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
  // An exception from the writer passes through, so a caller never gets part of a file.
  StringSink sink;
  WritePictureFile(format, state, recorder, sink);
  return sink.TakeBytes();
}

}  // namespace curvarium
