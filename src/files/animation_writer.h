// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/image.h"
#include "files/output_file.h"

namespace curvarium {

// The animation files written from whole frames, through their libraries: animated WebP
// (lossless, every colour kept), WebM (VP9) and MP4 (H.264), both lossy, for sharing.
enum class AnimationFormat { kWebp, kWebm, kMp4 };

// The format a file name's ending asks for (".webp", ".webm", ".mp4", any letter case).
std::optional<AnimationFormat> AnimationFormatOfFileName(std::string_view file_name);

// Why this build cannot write `format` ("this build writes no WebM: ..."), empty when it can.
std::string AnimationFormatMissing(AnimationFormat format);

// An animation that cannot be made; the text says why.
class AnimationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AnimationSettings {
  int width = 0;  // of every frame
  int height = 0;
  int delay_ms = 0;  // per frame, at least 1
};

// Takes the frames in order, each with the record of what it shows, and writes the whole file
// to its sink at Finish. WebP keeps every frame's record in its XMP metadata, in frame order; a
// WebM carries them as a WebVTT text track, one cue a frame; an MP4 as the metadata tag
// "curvarium_records", one line a frame. A video is padded to even sides with white, as its
// colour format asks.
class AnimationWriter {
 public:
  virtual ~AnimationWriter() = default;
  virtual void Add(const RgbImage& frame, std::string_view record) = 0;
  virtual void Finish() = 0;
};

// Raises AnimationError when this build or its libraries cannot write `format` (nothing is
// written to `sink` then), or the settings are refused.
std::unique_ptr<AnimationWriter> MakeAnimationWriter(AnimationFormat format, ByteSink& sink,
                                                     const AnimationSettings& settings);

// The factories of the library-backed writers (webp_animation.cpp, video_animation.cpp).
std::unique_ptr<AnimationWriter> MakeWebpAnimationWriter(ByteSink& sink,
                                                         const AnimationSettings& settings);
std::unique_ptr<AnimationWriter> MakeVideoAnimationWriter(AnimationFormat format, ByteSink& sink,
                                                          const AnimationSettings& settings);
// Why the FFmpeg libraries found at run time cannot write `format`, empty when they can.
std::string VideoFormatMissing(AnimationFormat format);

// The XMP packet that holds the records of an animation's frames, one rdf:li each, in order.
std::string RecordsXmp(const std::vector<std::string>& records);
// The records of such a packet, in order; empty when it holds none.
std::vector<std::string> RecordsOfXmp(std::string_view xmp);

}  // namespace curvarium
