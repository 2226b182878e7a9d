// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <vector>

#include "drawing/client_surface.h"
#include "drawing/line_observer.h"

namespace curvarium {

// A pen line as the surface was asked to draw it, in client pixels.
struct RecordedLine {
  int x0, y0, x1, y1;
  Colour colour;
  bool operator==(const RecordedLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const RecordedLine& line) {
  return out << "(" << line.x0 << "," << line.y0 << ")-(" << line.x1 << "," << line.y1 << ") #"
             << std::hex << line.colour << std::dec;
}

// Records every pen line drawn on a surface while it lives.
class LineRecorder : public LineObserver {
 public:
  explicit LineRecorder(ClientSurface& surface) : surface_(surface) {
    surface_.set_line_observer(this);
  }
  ~LineRecorder() override { surface_.set_line_observer(nullptr); }
  LineRecorder(const LineRecorder&) = delete;
  LineRecorder& operator=(const LineRecorder&) = delete;

  void OnLine(int x0, int y0, int x1, int y1, Colour colour) override {
    lines.push_back({x0, y0, x1, y1, colour});
  }

  std::vector<RecordedLine> lines;

 private:
  ClientSurface& surface_;
};

}  // namespace curvarium
