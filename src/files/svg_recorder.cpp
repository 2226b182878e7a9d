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
  // Appends at end_ without a bounds check, so the pieces of one element must together stay within
  // the 256 bytes of text_.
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
    // The sign is written as text because the whole part may be zero: -1 gives "-" then 0 then
    // ".5", so "-0.5", where the number 0 alone would lose the minus.
    return *this << "-" << (-v - 1) << ".5";
  }

  // "#rrggbb" of a 0x00BBGGRR colour.
  ElementText& SvgColour(Colour colour) {
    constexpr char kDigits[] = "0123456789abcdef";
    const std::uint32_t rgb = ToRgb(colour) & 0xFFFFFF;
    *end_++ = '#';
    // Takes four bits at a time from the top, so leading zeros stay and there are six digits:
    // 0x00ff08 gives "00ff08".
    for (int shift = 20; shift >= 0; shift -= 4) *end_++ = kDigits[(rgb >> shift) & 0xF];
    return *this;
  }

  // The view points into this object's buffer and is valid only while the object lives.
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
    : state_(state), area_(state.area), previous_target_(state.target), elements_(elements) {
  state_.target = this;
}

SvgRecorder::~SvgRecorder() {
  state_.target = previous_target_;
}

void SvgRecorder::PlotPoint(const AreaPoint& point, Colour colour) {
  if (DrawingArea::OnArea(point)) {
    WriteRect(static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y), colour);
  }
  area_.PlotPoint(point, colour);
}

void SvgRecorder::SetPixel(int x, int y, Colour colour) {
  if (static_cast<unsigned>(x) <= 400u && static_cast<unsigned>(y) <= 400u) WriteRect(x, y, colour);
  area_.SetPixel(x, y, colour);
}

// The line as the area's pen draws it: its ends held within the client coordinates' range.
void SvgRecorder::DrawSegment(const AreaPoint& from, const AreaPoint& to) {
  constexpr long long kOffset = DrawingArea::kOffset;
  WriteLine(DrawingArea::ClientOf(from.x) - kOffset, DrawingArea::ClientOf(from.y) - kOffset,
            DrawingArea::ClientOf(to.x) - kOffset, DrawingArea::ClientOf(to.y) - kOffset,
            area_.surface().pen_colour());
  area_.DrawSegment(from, to);
}

void SvgRecorder::LineToIfOn(const AreaPoint& point) {
  if (DrawingArea::OnArea(point)) {
    constexpr long long kOffset = DrawingArea::kOffset;
    const ClientSurface& surface = area_.surface();
    WriteLine(surface.pen_x() - kOffset, surface.pen_y() - kOffset, point.x, point.y,
              surface.pen_colour());
  }
  area_.LineToIfOn(point);
}

void SvgRecorder::Clear() {
  for (long long x = 0; x < DrawingArea::kSize; ++x) {
    WriteLine(x, 0, x, DrawingArea::kSize, kWhite);
  }
  area_.Clear();
}

void SvgRecorder::WriteLine(long long x0, long long y0, long long x1, long long y1, Colour colour) {
  ElementText line;
  line << "<line x1=\"";
  line.PixelCentre(x0) << "\" y1=\"";
  line.PixelCentre(y0) << "\" x2=\"";
  line.PixelCentre(x1) << "\" y2=\"";
  line.PixelCentre(y1) << "\" stroke=\"";
  line.SvgColour(colour) << "\"/>\n";
  elements_.Write(line.view());
}

void SvgRecorder::WriteRect(std::int32_t x, std::int32_t y, Colour colour) {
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
