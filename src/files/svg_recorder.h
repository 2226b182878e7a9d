// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drawing/line_observer.h"
#include "drawing/point_observer.h"
#include "files/output_file.h"
#include "generators/program_state.h"

namespace curvarium {

// `text` as SVG character data or an attribute's value: "&", "<" and ">" escaped.
std::string SvgText(std::string_view text);

// The start of an SVG document: a white 401 x 401 canvas, `description` in its <desc>, the
// picture's record (unless empty) in its <metadata id="curvarium-record">, up to the group that
// holds the drawn elements.
void WriteSvgStart(ByteSink& sink, std::string_view description, std::string_view record);
// What closes the group and the document.
void WriteSvgEnd(ByteSink& sink);

// Records what is drawn on a program's surface while it lives, as SVG elements in drawing
// order and in area coordinates: each pen line a <line> through the centres of its end pixels
// (lines reaching outside the area are kept; the view box clips them), each plotted point a
// 1 x 1 <rect>.
class SvgRecorder : public LineObserver, public PointObserver {
 public:
  // Keeps the elements, for Document.
  explicit SvgRecorder(ProgramState& state);
  // Hands every element to `elements` as it is drawn, so nothing grows with the picture;
  // Document then has no elements.
  SvgRecorder(ProgramState& state, ByteSink& elements);
  ~SvgRecorder() override;
  SvgRecorder(const SvgRecorder&) = delete;
  SvgRecorder& operator=(const SvgRecorder&) = delete;

  void OnLine(int x0, int y0, int x1, int y1, Colour colour) override;
  void OnPoint(std::int32_t x, std::int32_t y, Colour colour) override;

  // The whole document of the kept elements, between WriteSvgStart and WriteSvgEnd.
  std::string Document(std::string_view description, std::string_view record = {}) const;

 private:
  ProgramState& state_;
  StringSink kept_;
  ByteSink& elements_;
};

}  // namespace curvarium
