// SPDX-License-Identifier: GPL-3.0-or-later
// Animated WebP, WebM and MP4: each frame the single picture of its record (WebP exactly, the
// videos within a stated PSNR), the records findable, and what cannot be written refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "files/animation_writer.h"
#include "render_process.h"

#if defined(CURVARIUM_TEST_WEBP_DECODER)
#include <webp/demux.h>
#endif

namespace curvarium {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The standard output of a shell command, and whether it exited 0.
struct CommandOutput {
  bool ok = false;
  std::string out;
};

CommandOutput RunCommand(const std::string& command) {
  CommandOutput result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, got);
  result.ok = ::pclose(pipe) == 0;
  return result;
}

RgbImage PngImage(const fs::path& path) {
  return DecodePng(ReadBytes(path)).image;
}

// A zoom whose frames differ and hold several colours, at a size with odd sides.
const std::vector<std::string> kZoom = {"--row",    "21",      "--seed",  "3",
                                        "--size",   "201x151", "--sweep", "view=60:60:341:341",
                                        "--frames", "4",       "--delay", "40"};

// The single picture a frame's record draws, at the frame's view.
RgbImage PictureOfRecord(const ScratchDirectory& directory, const std::string& record) {
  WriteOutputFile(directory / "frame.record", record + "\n");
  const ProcessResult drawn =
      RunRender({"--from", "frame.record", "-o", "frame.png"}, directory.path());
  EXPECT_EQ(drawn.status, 0) << drawn.err;
  return PngImage(directory / "frame.png");
}

#if defined(CURVARIUM_TEST_WEBP_DECODER)
struct DecodedWebp {
  std::vector<RgbImage> frames;
  std::vector<int> timestamps_ms;
  std::string xmp;
};

DecodedWebp DecodeAnimatedWebp(const std::string& bytes) {
  DecodedWebp decoded;
  const WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (decoder == nullptr) {
    ADD_FAILURE() << "libwebp refuses the animation";
    return decoded;
  }
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  while (WebPAnimDecoderHasMoreFrames(decoder)) {
    std::uint8_t* rgba = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) break;
    RgbImage frame(static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height));
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
      const std::uint8_t* p = rgba + 4 * i;
      EXPECT_EQ(p[3], 255) << "a frame pixel that is not opaque";
      frame.pixels[i] = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    decoded.frames.push_back(frame);
    decoded.timestamps_ms.push_back(timestamp);
  }
  WebPAnimDecoderDelete(decoder);
  WebPDemuxer* demuxer = WebPDemux(&data);
  WebPChunkIterator chunk;
  if (demuxer != nullptr && WebPDemuxGetChunk(demuxer, "XMP ", 1, &chunk)) {
    decoded.xmp.assign(reinterpret_cast<const char*>(chunk.chunk.bytes), chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  WebPDemuxDelete(demuxer);
  return decoded;
}

TEST(AnimationFormatsTest, WebpFramesAreTheGifsFramesAndTheSinglePicturesOfTheirRecords) {
  if (!AnimationFormatMissing(AnimationFormat::kWebp).empty()) GTEST_SKIP() << "no WebP";
  ScratchDirectory directory;
  ASSERT_EQ(RunRender(With(kZoom, {"-o", "zoom.webp"}), directory.path()).status, 0);
  ASSERT_EQ(RunRender(With(kZoom, {"-o", "zoom.gif"}), directory.path()).status, 0);
  const DecodedWebp webp = DecodeAnimatedWebp(ReadBytes(directory / "zoom.webp"));
  const std::optional<DecodedGif> gif = DecodeGif(ReadBytes(directory / "zoom.gif"));
  ASSERT_TRUE(gif);
  ASSERT_EQ(webp.frames.size(), 4u);
  ASSERT_EQ(gif->frames.size(), 4u);
  const std::vector<std::string> records = RecordsOfXmp(webp.xmp);
  ASSERT_EQ(records.size(), 4u);
  for (std::size_t k = 0; k < webp.frames.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k + 1));
    EXPECT_EQ(webp.frames[k].width, 201);
    EXPECT_EQ(webp.frames[k].height, 151);
    EXPECT_TRUE(webp.frames[k] == gif->Colours(k));
    EXPECT_TRUE(webp.frames[k] == PictureOfRecord(directory, records[k]));
    // Each frame ends its 40 ms.
    EXPECT_EQ(webp.timestamps_ms[k], 40 * static_cast<int>(k + 1));
  }
  EXPECT_FALSE(webp.frames[0] == webp.frames[3]);
}
#endif

// What ffprobe says of the video stream: "codec,width,height,rate,frames".
std::string VideoStream(const fs::path& path) {
  const CommandOutput probe = RunCommand(
      "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
      "stream=codec_name,width,height,nb_read_frames,r_frame_rate -of "
      "csv=p=0:nk=1 '" +
      path.string() + "'");
  EXPECT_TRUE(probe.ok) << "ffprobe failed on " << path;
  std::string out = probe.out;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Frame `k` of a video decoded by ffmpeg as 8-bit RGB.
RgbImage DecodedVideoFrame(const fs::path& path, int k, int width, int height) {
  const CommandOutput raw =
      RunCommand("ffmpeg -v error -i '" + path.string() + "' -vf \"select=eq(n\\," +
                 std::to_string(k) + ")\" -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
  RgbImage image(width, height);
  EXPECT_TRUE(raw.ok);
  EXPECT_EQ(raw.out.size(), image.pixels.size() * 3);
  if (raw.out.size() != image.pixels.size() * 3) return image;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const auto byte = [&](std::size_t j) { return static_cast<std::uint8_t>(raw.out[3 * i + j]); };
    image.pixels[i] = std::uint32_t{byte(0)} << 16 | std::uint32_t{byte(1)} << 8 | byte(2);
  }
  return image;
}

// The peak signal-to-noise ratio in dB of `decoded` against `picture` padded with white, of
// the three colours or of the luma alone (BT.601 weights).
struct Psnr {
  double rgb = 0;
  double luma = 0;
};

Psnr PsnrOf(const RgbImage& picture, const RgbImage& decoded) {
  double colour_squares = 0;
  double luma_squares = 0;
  const auto channel = [](std::uint32_t rgb, int shift) {
    return static_cast<double>((rgb >> shift) & 0xFF);
  };
  const auto luma = [&](std::uint32_t rgb) {
    return 0.299 * channel(rgb, 16) + 0.587 * channel(rgb, 8) + 0.114 * channel(rgb, 0);
  };
  for (int y = 0; y < decoded.height; ++y) {
    for (int x = 0; x < decoded.width; ++x) {
      const std::uint32_t want = picture.Contains(x, y) ? picture.at(x, y) : 0xFFFFFF;
      const std::uint32_t got = decoded.at(x, y);
      for (int shift = 0; shift <= 16; shift += 8) {
        const double d = channel(want, shift) - channel(got, shift);
        colour_squares += d * d;
      }
      const double d = luma(want) - luma(got);
      luma_squares += d * d;
    }
  }
  const double pixels = static_cast<double>(decoded.width) * decoded.height;
  const auto db = [](double mean) {
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
  };
  return {db(colour_squares / (3 * pixels)), db(luma_squares / pixels)};
}

// The least PSNR a decoded frame of either video has against its picture. The luma is kept
// well; the colours of one-pixel lines are spread over their neighbours by the halved colour
// resolution of 4:2:0, so those lines keep their place and brightness but not their full hue.
constexpr double kLeastLumaPsnrDb = 28;
constexpr double kLeastColourPsnrDb = 15;

TEST(AnimationFormatsTest, VideosHoldEveryFramePaddedToEvenSidesWithTheirRecords) {
  for (const char* name : {"zoom.webm", "zoom.mp4"}) {
    SCOPED_TRACE(name);
    const AnimationFormat format = *AnimationFormatOfFileName(name);
    if (!AnimationFormatMissing(format).empty()) GTEST_SKIP() << "no video";
    ScratchDirectory directory;
    const ProcessResult made = RunRender(With(kZoom, {"-o", name}), directory.path());
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");  // the libraries' own messages are kept quiet
    const bool webm = format == AnimationFormat::kWebm;
    // 40 ms a frame is 25 frames a second; 201 x 151 is padded to 202 x 152.
    EXPECT_EQ(VideoStream(directory / name),
              std::string(webm ? "vp9" : "h264") + ",202,152,25/1,4");

    // Each frame's record: a text track of the WebM, a tag of the MP4.
    std::vector<std::string> records;
    if (webm) {
      const CommandOutput cues = RunCommand("ffmpeg -v error -i '" + (directory / name).string() +
                                            "' -map 0:s -f webvtt -");
      ASSERT_TRUE(cues.ok);
      std::istringstream lines(cues.out);
      for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("curvarium-record/1 ")) records.push_back(line);
      }
    } else {
      const CommandOutput tag = RunCommand(
          "ffprobe -v error -show_entries format_tags=curvarium_records -of "
          "default=nw=1:nk=1 '" +
          (directory / name).string() + "'");
      ASSERT_TRUE(tag.ok);
      std::istringstream lines(tag.out);
      for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) records.push_back(line);
      }
    }
    ASSERT_EQ(records.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      const RgbImage picture = PictureOfRecord(directory, records[k]);
      ASSERT_EQ(picture.width, 201);
      const Psnr psnr = PsnrOf(picture, DecodedVideoFrame(directory / name, k, 202, 152));
      EXPECT_GE(psnr.luma, kLeastLumaPsnrDb) << "frame " << k + 1;
      EXPECT_GE(psnr.rgb, kLeastColourPsnrDb) << "frame " << k + 1;
    }
  }
}

TEST(AnimationFormatsTest, WhatCannotBeAnAnimationIsRefusedAndNothingWritten) {
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  const std::vector<std::string> sweep = {"--type",    "corners",  "--sweep",
                                          "N=100:200", "--frames", "3"};
  const Case cases[] = {
      {{"--delay", "0", "-o", "a.webm"}, "--delay 0 gives 'a.webm' no frame rate"},
      {{"--delay", "0", "-o", "a.webp"}, "--delay 0 gives 'a.webp' no frame rate"},
      {{"--dpi", "300", "-o", "a.mp4"}, "--dpi is for pictures, not for the animation 'a.mp4'"},
      {{"--frames", "0", "-o", "a.mp4"}, "bad frame count '0'"},
      {{"--size", "16384x2", "-o", "a.webp"},
       "cannot write a.webp: a WebP holds frames of at most 16383 x 16383 pixels, not 16384 x 2"},
  };
  for (const Case& c : cases) {
    ScratchDirectory directory;
    const ProcessResult result = RunRender(With(sweep, c.args), directory.path());
    EXPECT_EQ(result.status, 1) << c.err;
    EXPECT_TRUE(result.err.starts_with(std::string("curvarium-render: ") + c.err)) << result.err;
    EXPECT_TRUE(fs::is_empty(directory.path())) << c.err;
  }
}

}  // namespace
}  // namespace curvarium
