// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "drawing/line_observer.h"
#include "drawing/point_observer.h"
#include "files/file_options.h"
#include "files/output_file.h"
#include "generators/program_state.h"

namespace curvarium {

// The colour's name in a layer's label: "black", "red", "green", "blue", "white", else
// "#rrggbb".
std::string PenColourName(Colour colour);

// Records what is drawn on a program's surface as a plotter reads it: one layer per pen
// colour, in the order the colours first appear, each an Inkscape layer labelled "1 red",
// "2 black" and so on. A layer holds its pen moves in drawing order, moves that go on from the
// end of the one before joined into one <polyline> through the centres of their pixels
// (moves of no length draw nothing and are left out), and its points as dots of one touch, a
// <path> of zero-length subpaths with round caps. There is no background. The layers are
// held until the document is written, as every element of a colour goes into its layer.
class PlotterSvgRecorder : public LineObserver, public PointObserver {
 public:
  PlotterSvgRecorder(ProgramState& state, bool dedupe);
  ~PlotterSvgRecorder() override;
  PlotterSvgRecorder(const PlotterSvgRecorder&) = delete;
  PlotterSvgRecorder& operator=(const PlotterSvgRecorder&) = delete;

  void OnLine(int x0, int y0, int x1, int y1, Colour colour) override;
  void OnPoint(std::int32_t x, std::int32_t y, Colour colour) override;

  // The whole document: its size in millimetres from `options` (the paper, or the area at the
  // print resolution, 96 per inch when none is given), the area's 401 units in its view box,
  // `description` in its <desc> and the record (unless empty) in its <metadata>, as the plain
  // SVG carries it, so that the file is drawn again from it.
  void Write(ByteSink& sink, const FileOptions& options, std::string_view description,
             std::string_view record) const;

 private:
  struct Segment {
    std::int64_t from;
    std::int64_t to;
    bool operator==(const Segment&) const = default;
  };
  struct SegmentHash {
    std::size_t operator()(const Segment& s) const {
      return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(s.from) * 1000003u ^
                                        static_cast<std::uint64_t>(s.to));
    }
  };
  struct Layer {
    Colour colour = 0;
    std::string elements;
    enum class Open { kNothing, kPolyline, kDots } open = Open::kNothing;
    int last_x = 0;  // the end of the open polyline, in client pixels
    int last_y = 0;
    std::unordered_set<Segment, SegmentHash> seen;
  };

  Layer& LayerOf(Colour colour);
  static void Close(Layer& layer);

  ProgramState& state_;
  bool dedupe_;
  std::vector<Layer> layers_;
  std::unordered_map<Colour, std::size_t> layer_of_;
};

}  // namespace curvarium
