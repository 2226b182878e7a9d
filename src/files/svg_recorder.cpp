// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/svg_recorder.h"

#include <cstdio>

#include "drawing/drawing_area.h"
#include "files/svg_record.h"

namespace curvarium {

namespace {

// "#rrggbb" of a 0x00BBGGRR colour.
std::string SvgColour(Colour colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(ToRgb(colour) & 0xFFFFFF));
  return text;
}

// The centre of the pixel at an area coordinate, v + 0.5, for example "-9.5" for -10.
std::string PixelCentre(long long v) {
  return v >= 0 ? std::to_string(v) + ".5" : "-" + std::to_string(-v - 1) + ".5";
}

std::string XmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

SvgRecorder::SvgRecorder(ProgramState& state) : state_(state) {
  state_.surface.set_line_observer(this);
  state_.area.set_point_observer(this);
}

SvgRecorder::~SvgRecorder() {
  state_.surface.set_line_observer(nullptr);
  state_.area.set_point_observer(nullptr);
}

void SvgRecorder::OnLine(int x0, int y0, int x1, int y1, Colour colour) {
  constexpr long long kOffset = DrawingArea::kOffset;
  elements_ += "<line x1=\"" + PixelCentre(x0 - kOffset) + "\" y1=\"" + PixelCentre(y0 - kOffset) +
               "\" x2=\"" + PixelCentre(x1 - kOffset) + "\" y2=\"" + PixelCentre(y1 - kOffset) +
               "\" stroke=\"" + SvgColour(colour) + "\"/>\n";
}

void SvgRecorder::OnPoint(std::int32_t x, std::int32_t y, Colour colour) {
  elements_ += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
               "\" width=\"1\" height=\"1\" fill=\"" + SvgColour(colour) + "\"/>\n";
}

std::string SvgRecorder::Document(std::string_view description, std::string_view record) const {
  const std::string size = std::to_string(DrawingArea::kSize);
  std::string metadata;
  if (!record.empty()) {
    metadata =
        std::string(kSvgRecordStart) + XmlEscaped(record) + std::string(kSvgRecordEnd) + "\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         size + "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size +
         "\">\n"
         "<desc>" +
         XmlEscaped(description) + "</desc>\n" + metadata + "<rect width=\"" + size +
         "\" height=\"" + size +
         "\" fill=\"#ffffff\"/>\n"
         "<g stroke-width=\"1\" shape-rendering=\"crispEdges\">\n" +
         elements_ + "</g>\n</svg>\n";
}

}  // namespace curvarium
