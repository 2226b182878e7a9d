// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drawing/drawing_area.h"
#include "drawing/drawing_target.h"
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

// Records what the generators draw on a program's area while it lives, as SVG elements in
// drawing order and in area coordinates: each pen line a <line> through the centres of its end
// pixels (lines reaching outside the area are kept; the view box clips them), each plotted
// point a 1 x 1 <rect>, and "Clear" as the white lines that whiten the area column by column.
// It is the program's drawing target meanwhile, and passes every drawing on to the area.
class SvgRecorder : public DrawingTarget {
 public:
  // Keeps the elements, for Document.
  explicit SvgRecorder(ProgramState& state);
  // Hands every element to `elements` as it is drawn, so nothing grows with the picture;
  // Document then has no elements.
  SvgRecorder(ProgramState& state, ByteSink& elements);
  ~SvgRecorder() override;
  SvgRecorder(const SvgRecorder&) = delete;
  SvgRecorder& operator=(const SvgRecorder&) = delete;

  void PlotPoint(const AreaPoint& point, Colour colour) override;
  void SetPenColour(Colour colour) override { area_.SetPenColour(colour); }
  void DrawSegment(const AreaPoint& from, const AreaPoint& to) override;
  void MoveToIfOn(const AreaPoint& point) override { area_.MoveToIfOn(point); }
  void LineToIfOn(const AreaPoint& point) override;
  void MovePen(const AreaPoint& point) override { area_.MovePen(point); }
  RasterRows Raster() const override { return area_.Raster(); }
  Extended PlaneX(int x) const override { return area_.PlaneX(x); }
  Extended PlaneY(int y) const override { return area_.PlaneY(y); }
  void SetPixel(int x, int y, Colour colour) override;
  void Clear() override;

  // The whole document of the kept elements, between WriteSvgStart and WriteSvgEnd.
  std::string Document(std::string_view description, std::string_view record = {}) const;

 private:
  // A line in area coordinates, the end pixel left out, in `colour`.
  void WriteLine(long long x0, long long y0, long long x1, long long y1, Colour colour);
  void WriteRect(std::int32_t x, std::int32_t y, Colour colour);

  ProgramState& state_;
  DrawingArea& area_;
  DrawingTarget* previous_target_;
  StringSink kept_;
  ByteSink& elements_;
};

}  // namespace curvarium
