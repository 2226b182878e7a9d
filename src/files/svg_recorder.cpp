// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/svg_recorder.h"

#include <charconv>

#include "drawing/drawing_area.h"
#include "files/svg_record.h"

namespace curvarium {

namespace {

// One element made in place, as the recorder makes millions of them.
class ElementText {
 public:
  ElementText& operator<<(std::string_view text) {
    text.copy(end_, text.size());
    end_ += text.size();
    return *this;
  }

  ElementText& operator<<(long long value) {
    end_ = std::to_chars(end_, text_ + sizeof text_, value).ptr;
    return *this;
  }

  // The centre of the pixel at an area coordinate, v + 0.5, for example "-9.5" for -10.
  ElementText& PixelCentre(long long v) {
    if (v >= 0) return *this << v << ".5";
    return *this << "-" << (-v - 1) << ".5";
  }

  // "#rrggbb" of a 0x00BBGGRR colour.
  ElementText& SvgColour(Colour colour) {
    constexpr char kDigits[] = "0123456789abcdef";
    const std::uint32_t rgb = ToRgb(colour) & 0xFFFFFF;
    *end_++ = '#';
    for (int shift = 20; shift >= 0; shift -= 4) *end_++ = kDigits[(rgb >> shift) & 0xF];
    return *this;
  }

  std::string_view view() const { return {text_, static_cast<std::size_t>(end_ - text_)}; }

 private:
  // The longest element, a line with four 20-digit coordinates, fits with room to spare.
  char text_[256];
  char* end_ = text_;
};

}  // namespace

std::string SvgText(std::string_view text) {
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

void WriteSvgStart(ByteSink& sink, std::string_view description, std::string_view record) {
  const std::string size = std::to_string(DrawingArea::kSize);
  std::string metadata;
  if (!record.empty()) {
    metadata = std::string(kSvgRecordStart) + SvgText(record) + std::string(kSvgRecordEnd) + "\n";
  }
  sink.Write(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
      size + "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size +
      "\">\n"
      "<desc>" +
      SvgText(description) + "</desc>\n" + metadata + "<rect width=\"" + size + "\" height=\"" +
      size +
      "\" fill=\"#ffffff\"/>\n"
      "<g stroke-width=\"1\" shape-rendering=\"crispEdges\">\n");
}

void WriteSvgEnd(ByteSink& sink) {
  sink.Write("</g>\n</svg>\n");
}

SvgRecorder::SvgRecorder(ProgramState& state) : SvgRecorder(state, kept_) {}

SvgRecorder::SvgRecorder(ProgramState& state, ByteSink& elements)
    : state_(state), elements_(elements) {
  state_.surface.set_line_observer(this);
  state_.area.set_point_observer(this);
}

SvgRecorder::~SvgRecorder() {
  state_.surface.set_line_observer(nullptr);
  state_.area.set_point_observer(nullptr);
}

void SvgRecorder::OnLine(int x0, int y0, int x1, int y1, Colour colour) {
  constexpr long long kOffset = DrawingArea::kOffset;
  ElementText line;
  line << "<line x1=\"";
  line.PixelCentre(x0 - kOffset) << "\" y1=\"";
  line.PixelCentre(y0 - kOffset) << "\" x2=\"";
  line.PixelCentre(x1 - kOffset) << "\" y2=\"";
  line.PixelCentre(y1 - kOffset) << "\" stroke=\"";
  line.SvgColour(colour) << "\"/>\n";
  elements_.Write(line.view());
}

void SvgRecorder::OnPoint(std::int32_t x, std::int32_t y, Colour colour) {
  ElementText rect;
  rect << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"1\" height=\"1\" fill=\"";
  rect.SvgColour(colour) << "\"/>\n";
  elements_.Write(rect.view());
}

std::string SvgRecorder::Document(std::string_view description, std::string_view record) const {
  StringSink document;
  WriteSvgStart(document, description, record);
  document.Write(kept_.bytes());
  WriteSvgEnd(document);
  return document.TakeBytes();
}

}  // namespace curvarium
