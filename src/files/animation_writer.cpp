// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/animation_writer.h"

#include <array>
#include <cctype>
#include <string>

#include "files/svg_recorder.h"

namespace curvarium {

namespace {

struct AnimationEnding {
  AnimationFormat format;
  std::string_view ending;
};

constexpr std::array<AnimationEnding, 3> kAnimationEndings = {{
    {AnimationFormat::kWebp, ".webp"},
    {AnimationFormat::kWebm, ".webm"},
    {AnimationFormat::kMp4, ".mp4"},
}};

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  text.remove_prefix(text.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != ending[i]) return false;
  }
  return true;
}

constexpr std::string_view kXmpItemStart = "<rdf:li>";
constexpr std::string_view kXmpItemEnd = "</rdf:li>";

std::string Unescaped(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      for (const auto& [entity, c] :
           {std::pair<std::string_view, char>{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}}) {
        if (text.substr(i).starts_with(entity)) {
          plain += c;
          i += entity.size() - 1;
          break;
        }
      }
    } else {
      plain += text[i];
    }
  }
  return plain;
}

}  // namespace

std::optional<AnimationFormat> AnimationFormatOfFileName(std::string_view file_name) {
  for (const AnimationEnding& row : kAnimationEndings) {
    if (EndsWithNoCase(file_name, row.ending)) return row.format;
  }
  return std::nullopt;
}

std::string AnimationFormatMissing(AnimationFormat format) {
  switch (format) {
    case AnimationFormat::kWebp:
#if defined(CURVARIUM_WITH_WEBP)
      return "";
#else
      return "this build writes no WebP: it was configured without libwebp";
#endif
    case AnimationFormat::kWebm:
    case AnimationFormat::kMp4:
#if defined(CURVARIUM_WITH_VIDEO)
      return VideoFormatMissing(format);
#else
      return std::string("this build writes no ") +
             (format == AnimationFormat::kWebm ? "WebM" : "MP4") +
             ": it was configured without FFmpeg's libraries";
#endif
  }
  return "";
}

std::unique_ptr<AnimationWriter> MakeAnimationWriter(AnimationFormat format, ByteSink& sink,
                                                     const AnimationSettings& settings) {
  if (const std::string missing = AnimationFormatMissing(format); !missing.empty()) {
    throw AnimationError(missing);
  }
  if (settings.width < 1 || settings.height < 1 || settings.delay_ms < 1) {
    throw AnimationError("an animation needs frames of at least 1 x 1 and a delay of 1 ms");
  }
  // The WebP format holds a side in 14 bits.
  constexpr int kLargestWebpSide = 16383;
  if (format == AnimationFormat::kWebp &&
      (settings.width > kLargestWebpSide || settings.height > kLargestWebpSide)) {
    throw AnimationError("a WebP holds frames of at most 16383 x 16383 pixels, not " +
                         std::to_string(settings.width) + " x " +
                         std::to_string(settings.height));
  }
  if (format == AnimationFormat::kWebp) return MakeWebpAnimationWriter(sink, settings);
  return MakeVideoAnimationWriter(format, sink, settings);
}

std::string RecordsXmp(const std::vector<std::string>& records) {
  std::string xmp =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "<rdf:Description rdf:about=\"\" xmlns:curvarium=\"https://curvarium.org/ns/1.0/\">\n"
      "<curvarium:frameRecords>\n<rdf:Seq>\n";
  for (const std::string& record : records) {
    xmp += std::string(kXmpItemStart) + SvgText(record) + std::string(kXmpItemEnd) + "\n";
  }
  xmp +=
      "</rdf:Seq>\n</curvarium:frameRecords>\n</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n"
      "<?xpacket end=\"r\"?>";
  return xmp;
}

std::vector<std::string> RecordsOfXmp(std::string_view xmp) {
  std::vector<std::string> records;
  std::size_t at = 0;
  while ((at = xmp.find(kXmpItemStart, at)) != std::string_view::npos) {
    at += kXmpItemStart.size();
    const std::size_t end = xmp.find(kXmpItemEnd, at);
    if (end == std::string_view::npos) break;
    records.push_back(Unescaped(xmp.substr(at, end - at)));
    at = end;
  }
  return records;
}

}  // namespace curvarium
