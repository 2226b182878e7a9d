// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/plotter_svg.h"

#include <array>

#include "drawing/drawing_area.h"
#include "files/svg_record.h"
#include "files/svg_recorder.h"

namespace curvarium {

namespace {

// The print resolution of a plotter SVG given neither a paper nor a resolution: the CSS pixel,
// so that the file shows at the size of the plain SVG.
constexpr int kDefaultDotsPerInch = 96;
constexpr double kMillimetresPerInch = 25.4;

// The centre of the area pixel at `v`, v + 0.5, for example "-9.5" for -10.
void AppendCentre(std::string& text, long long v) {
  if (v < 0) {
    text += '-';
    v = -v - 1;
  }
  text += std::to_string(v);
  text += ".5";
}

void AppendPoint(std::string& text, long long x, long long y, char separator) {
  AppendCentre(text, x);
  text += separator;
  AppendCentre(text, y);
}

std::int64_t PackedPoint(std::int64_t x, std::int64_t y) {
  return (x << 32) ^ static_cast<std::uint32_t>(y);
}

constexpr std::string_view kPolylineEnd = "\"/>\n";

// What closes the element a layer has open.
std::string_view OpenElementEnd(bool open) {
  return open ? kPolylineEnd : "";
}

}  // namespace

std::string PenColourName(Colour colour) {
  struct Named {
    Colour colour;
    std::string_view name;
  };
  constexpr std::array<Named, 5> kNames = {
      {{kBlack, "black"}, {kRed, "red"}, {kGreen, "green"}, {kBlue, "blue"}, {kWhite, "white"}}};
  for (const Named& named : kNames) {
    if (named.colour == colour) return std::string(named.name);
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%06x", ToRgb(colour) & 0xFFFFFF);
  return hex;
}

PlotterSvgRecorder::PlotterSvgRecorder(ProgramState& state, bool dedupe)
    : state_(state), dedupe_(dedupe) {
  state_.surface.set_line_observer(this);
  state_.area.set_point_observer(this);
}

PlotterSvgRecorder::~PlotterSvgRecorder() {
  state_.surface.set_line_observer(nullptr);
  state_.area.set_point_observer(nullptr);
}

PlotterSvgRecorder::Layer& PlotterSvgRecorder::LayerOf(Colour colour) {
  const auto [found, added] = layer_of_.try_emplace(colour, layers_.size());
  if (added) {
    layers_.emplace_back();
    layers_.back().colour = colour;
  }
  return layers_[found->second];
}

void PlotterSvgRecorder::Close(Layer& layer) {
  layer.elements += OpenElementEnd(layer.open != Layer::Open::kNothing);
  layer.open = Layer::Open::kNothing;
}

void PlotterSvgRecorder::OnLine(int x0, int y0, int x1, int y1, Colour colour) {
  if (x0 == x1 && y0 == y1) return;
  Layer& layer = LayerOf(colour);
  if (dedupe_) {
    std::int64_t from = PackedPoint(x0, y0);
    std::int64_t to = PackedPoint(x1, y1);
    if (to < from) std::swap(from, to);
    if (!layer.seen.insert({from, to}).second) return;
  }
  constexpr long long kOffset = DrawingArea::kOffset;
  const bool goes_on =
      layer.open == Layer::Open::kPolyline && layer.last_x == x0 && layer.last_y == y0;
  if (!goes_on) {
    Close(layer);
    layer.elements += "<polyline points=\"";
    AppendPoint(layer.elements, x0 - kOffset, y0 - kOffset, ',');
    layer.open = Layer::Open::kPolyline;
  }
  layer.elements += ' ';
  AppendPoint(layer.elements, x1 - kOffset, y1 - kOffset, ',');
  layer.last_x = x1;
  layer.last_y = y1;
}

void PlotterSvgRecorder::OnPoint(std::int32_t x, std::int32_t y, Colour colour) {
  Layer& layer = LayerOf(colour);
  if (dedupe_) {
    const std::int64_t at = PackedPoint(x, y);
    if (!layer.seen.insert({at, at}).second) return;
  }
  if (layer.open != Layer::Open::kDots) {
    Close(layer);
    layer.elements += "<path d=\"";
    layer.open = Layer::Open::kDots;
  }
  layer.elements += 'M';
  AppendPoint(layer.elements, x, y, ' ');
  layer.elements += "h0";
}

void PlotterSvgRecorder::Write(ByteSink& sink, const FileOptions& options,
                               std::string_view description, std::string_view record) const {
  const double area = DrawingArea::kSize;
  std::string width;
  std::string height;
  std::string view_box;
  if (options.paper) {
    const PaperSize& paper = *options.paper;
    const std::optional<PrintedArea> printed = AreaOnPaper(paper, options.margin_mm, 1);
    if (!printed) throw OutputError(MarginError(paper, options.margin_mm));
    const double units_per_mm = area / printed->width_mm;
    width = MillimetreText(paper.width_mm);
    height = MillimetreText(paper.height_mm);
    view_box = MillimetreText(-printed->left_mm * units_per_mm) + " " +
               MillimetreText(-printed->top_mm * units_per_mm) + " " +
               MillimetreText(paper.width_mm * units_per_mm) + " " +
               MillimetreText(paper.height_mm * units_per_mm);
  } else {
    const int dpi = options.dots_per_inch.value_or(kDefaultDotsPerInch);
    width = height = MillimetreText(area / dpi * kMillimetresPerInch);
    const std::string side = std::to_string(DrawingArea::kSize);
    view_box = "0 0 " + side + " " + side;
  }
  std::string start =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
      width + "mm\" height=\"" + height + "mm\" viewBox=\"" + view_box + "\">\n<desc>" +
      SvgText(description) + "</desc>\n";
  if (!record.empty()) {
    start += std::string(kSvgRecordStart) + SvgText(record) + std::string(kSvgRecordEnd) + "\n";
  }
  sink.Write(start);
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const Layer& layer = layers_[i];
    const std::string number = std::to_string(i + 1);
    char stroke[8];
    std::snprintf(stroke, sizeof stroke, "#%06x", ToRgb(layer.colour) & 0xFFFFFF);
    sink.Write("<g inkscape:groupmode=\"layer\" id=\"layer" + number + "\" inkscape:label=\"" +
               number + " " + PenColourName(layer.colour) + "\" fill=\"none\" stroke=\"" + stroke +
               "\" stroke-width=\"1\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n");
    sink.Write(layer.elements);
    sink.Write(OpenElementEnd(layer.open != Layer::Open::kNothing));
    sink.Write("</g>\n");
  }
  sink.Write("</svg>\n");
}

}  // namespace curvarium
