// SPDX-License-Identifier: GPL-3.0-or-later
// WebM (VP9) and MP4 (H.264) through FFmpeg's libraries: frames converted to 4:2:0 YUV by
// swscale, encoded by libvpx or libx264, muxed into a seekable buffer that goes to the sink whole.
#include "files/animation_writer.h"
#include "files/video_libraries.h"

#if defined(CURVARIUM_WITH_VIDEO)

#include <algorithm>
#include <cstring>
#include <vector>

namespace curvarium {

namespace {

// The libraries' calls; LoadVideoLibraries succeeded before any writer was made.
const VideoLibraries& Av() {
  return *LoadVideoLibraries(nullptr);
}

const char* EncoderName(AnimationFormat format) {
  return format == AnimationFormat::kWebm ? "libvpx-vp9" : "libx264";
}

// Encoder threads: a fixed number, so the same frames give the same file on every machine.
constexpr int kEncoderThreads = 4;
constexpr int kIoBufferSize = 1 << 16;

std::string AvErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  Av().av_strerror(error, text, sizeof text);
  return text;
}

// A file held in memory that the muxer may seek in, as MP4 and WebM write their indexes last.
class MemoryFile {
 public:
  MemoryFile() {
    auto* buffer = static_cast<unsigned char*>(Av().av_malloc(kIoBufferSize));
    if (buffer == nullptr) throw std::bad_alloc();
    io_ = Av().avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, &MemoryFile::WritePacket,
                                  &MemoryFile::Seek);
    if (io_ == nullptr) {
      Av().av_free(buffer);
      throw std::bad_alloc();
    }
  }
  ~MemoryFile() {
    if (io_ != nullptr) Av().av_freep(&io_->buffer);
    Av().avio_context_free(&io_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  AVIOContext* io() { return io_; }
  const std::string& bytes() const { return bytes_; }

 private:
  static int WritePacket(void* opaque, std::uint8_t* data, int size) {
    auto& file = *static_cast<MemoryFile*>(opaque);
    const std::size_t end = file.position_ + static_cast<std::size_t>(size);
    if (end > file.bytes_.size()) file.bytes_.resize(end);
    std::memcpy(file.bytes_.data() + file.position_, data, static_cast<std::size_t>(size));
    file.position_ = end;
    return size;
  }

  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(opaque);
    const auto size = static_cast<std::int64_t>(file.bytes_.size());
    std::int64_t position = 0;
    switch (whence & ~AVSEEK_FORCE) {
      case AVSEEK_SIZE:
        return size;
      case SEEK_SET:
        position = offset;
        break;
      case SEEK_CUR:
        position = static_cast<std::int64_t>(file.position_) + offset;
        break;
      case SEEK_END:
        position = size + offset;
        break;
      default:
        return AVERROR(EINVAL);
    }
    if (position < 0) return AVERROR(EINVAL);
    file.position_ = static_cast<std::size_t>(position);
    return position;
  }

  AVIOContext* io_ = nullptr;
  std::string bytes_;
  std::size_t position_ = 0;
};

// The cue text of a WebVTT track: "&", "<" and ">" escaped, and no line break.
std::string CueText(std::string_view record) {
  std::string text;
  for (const char c : record) {
    switch (c) {
      case '&':
        text += "&amp;";
        break;
      case '<':
        text += "&lt;";
        break;
      case '>':
        text += "&gt;";
        break;
      case '\n':
      case '\r':
        text += ' ';
        break;
      default:
        text += c;
    }
  }
  return text;
}

class VideoAnimationWriter : public AnimationWriter {
 public:
  VideoAnimationWriter(AnimationFormat format, ByteSink& sink, const AnimationSettings& settings)
      : format_(format), sink_(sink), settings_(settings) {
    try {
      Open();
    } catch (...) {
      Release();
      throw;
    }
  }

  ~VideoAnimationWriter() override { Release(); }

 private:
  void Open() {
    // The libraries' own messages would reach standard error; their failures come back as
    // AnimationError texts.
    Av().av_log_set_level(AV_LOG_QUIET);
    const bool webm = format_ == AnimationFormat::kWebm;
    const char* encoder_name = EncoderName(format_);
    const AVCodec* codec = Av().avcodec_find_encoder_by_name(encoder_name);
    if (codec == nullptr) throw AnimationError(VideoFormatMissing(format_));
    Check(Av().avformat_alloc_output_context2(&muxer_, nullptr, webm ? "webm" : "mp4", nullptr),
          "cannot make the container");
    muxer_->pb = file_.io();
    muxer_->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;

    // Even sides, as 4:2:0 sampling asks; the frame is padded with white.
    width_ = settings_.width + settings_.width % 2;
    height_ = settings_.height + settings_.height % 2;
    AVRational frame_time{settings_.delay_ms, 1000};
    Av().av_reduce(&frame_time.num, &frame_time.den, frame_time.num, frame_time.den, 1 << 30);

    encoder_ = Av().avcodec_alloc_context3(codec);
    if (encoder_ == nullptr) throw std::bad_alloc();
    encoder_->width = width_;
    encoder_->height = height_;
    encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder_->time_base = frame_time;
    encoder_->framerate = av_inv_q(frame_time);
    encoder_->gop_size = 60;
    // No frames predicted from later ones, so that every frame is shown from the container's
    // first time on and players count them all.
    encoder_->max_b_frames = 0;
    encoder_->thread_count = kEncoderThreads;
    encoder_->flags |= AV_CODEC_FLAG_BITEXACT;
    encoder_->color_range = AVCOL_RANGE_MPEG;
    encoder_->colorspace = AVCOL_SPC_SMPTE170M;
    encoder_->color_primaries = AVCOL_PRI_SMPTE170M;
    encoder_->color_trc = AVCOL_TRC_SMPTE170M;
    if (muxer_->oformat->flags & AVFMT_GLOBALHEADER) {
      encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    AVDictionary* options = nullptr;
    if (webm) {
      // Constant quality, at a speed fit for a few hundred frames.
      Av().av_dict_set(&options, "crf", "24", 0);
      Av().av_dict_set(&options, "b", "0", 0);
      Av().av_dict_set(&options, "deadline", "good", 0);
      Av().av_dict_set(&options, "cpu-used", "4", 0);
      Av().av_dict_set(&options, "row-mt", "1", 0);
    } else {
      Av().av_dict_set(&options, "crf", "18", 0);
      Av().av_dict_set(&options, "preset", "medium", 0);
    }
    const int opened = Av().avcodec_open2(encoder_, codec, &options);
    Av().av_dict_free(&options);
    Check(opened, std::string("cannot open the ") + encoder_name + " encoder");

    video_ = Av().avformat_new_stream(muxer_, nullptr);
    if (video_ == nullptr) throw std::bad_alloc();
    video_->time_base = frame_time;
    Check(Av().avcodec_parameters_from_context(video_->codecpar, encoder_),
          "cannot describe the video");
    if (webm) {
      // The records as a text track, one cue a frame at the frame's time.
      text_ = Av().avformat_new_stream(muxer_, nullptr);
      if (text_ == nullptr) throw std::bad_alloc();
      text_->codecpar->codec_type = AVMEDIA_TYPE_SUBTITLE;
      text_->codecpar->codec_id = AV_CODEC_ID_WEBVTT;
      text_->time_base = frame_time;
      Av().av_dict_set(&text_->metadata, "title", "Curvarium records", 0);
    }

    frame_ = Av().av_frame_alloc();
    packet_ = Av().av_packet_alloc();
    if (frame_ == nullptr || packet_ == nullptr) throw std::bad_alloc();
    frame_->format = AV_PIX_FMT_YUV420P;
    frame_->width = width_;
    frame_->height = height_;
    Check(Av().av_frame_get_buffer(frame_, 0), "cannot hold a frame");
    scaler_ =
        Av().sws_getContext(width_, height_, AV_PIX_FMT_RGB24, width_, height_, AV_PIX_FMT_YUV420P,
                            SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (scaler_ == nullptr) throw AnimationError("swscale cannot convert the frames");
    rgb_.assign(static_cast<std::size_t>(width_) * height_ * 3, 0xFF);
  }

  void Release() {
    Av().sws_freeContext(scaler_);
    scaler_ = nullptr;
    Av().av_packet_free(&packet_);
    Av().av_frame_free(&frame_);
    Av().avcodec_free_context(&encoder_);
    if (muxer_ != nullptr) muxer_->pb = nullptr;
    Av().avformat_free_context(muxer_);
    muxer_ = nullptr;
  }

 public:
  void Add(const RgbImage& frame, std::string_view record) override {
    if (frame.width != settings_.width || frame.height != settings_.height) {
      throw AnimationError("a frame of another size than the animation's");
    }
    if (!header_written_) WriteHeader();
    for (int y = 0; y < frame.height; ++y) {
      std::uint8_t* byte = rgb_.data() + static_cast<std::size_t>(y) * width_ * 3;
      for (int x = 0; x < frame.width; ++x) {
        const std::uint32_t rgb = frame.at(x, y);
        *byte++ = static_cast<std::uint8_t>(rgb >> 16);
        *byte++ = static_cast<std::uint8_t>(rgb >> 8);
        *byte++ = static_cast<std::uint8_t>(rgb);
      }
    }
    Check(Av().av_frame_make_writable(frame_), "cannot write a frame");
    const std::uint8_t* source[1] = {rgb_.data()};
    const int source_stride[1] = {width_ * 3};
    Av().sws_scale(scaler_, source, source_stride, 0, height_, frame_->data, frame_->linesize);
    frame_->pts = frames_;
    Encode(frame_);
    if (text_ != nullptr) WriteCue(record);
    records_ += std::string(record) + "\n";
    ++frames_;
  }

  void Finish() override {
    if (frames_ == 0) throw AnimationError("an animation needs at least one frame");
    Encode(nullptr);
    if (format_ == AnimationFormat::kMp4) {
      // The index of an MP4, and its tags with it, is written at the end.
      Av().av_dict_set(&muxer_->metadata, "curvarium_records", records_.c_str(), 0);
    }
    Check(Av().av_write_trailer(muxer_), "cannot finish the container");
    Av().avio_flush(file_.io());
    sink_.Write(file_.bytes());
  }

 private:
  void Check(int result, const std::string& what) const {
    if (result < 0) throw AnimationError(what + ": " + AvErrorText(result));
  }

  void WriteHeader() {
    AVDictionary* options = nullptr;
    // An MP4 keeps tags of any name only when asked.
    if (format_ == AnimationFormat::kMp4) {
      Av().av_dict_set(&options, "movflags", "use_metadata_tags", 0);
      // Every frame from time 0: no edit list to trim the first or the last.
      Av().av_dict_set(&options, "use_editlist", "0", 0);
    }
    const int written = Av().avformat_write_header(muxer_, &options);
    Av().av_dict_free(&options);
    Check(written, "cannot start the container");
    header_written_ = true;
  }

  void Encode(AVFrame* frame) {
    Check(Av().avcodec_send_frame(encoder_, frame), "cannot encode a frame");
    for (;;) {
      const int received = Av().avcodec_receive_packet(encoder_, packet_);
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      Check(received, "cannot encode a frame");
      Av().av_packet_rescale_ts(packet_, encoder_->time_base, video_->time_base);
      packet_->stream_index = video_->index;
      Check(Av().av_interleaved_write_frame(muxer_, packet_), "cannot write a frame");
    }
  }

  void WriteCue(std::string_view record) {
    const std::string text = CueText(record);
    AVPacket* cue = Av().av_packet_alloc();
    if (cue == nullptr) throw std::bad_alloc();
    const int made = Av().av_new_packet(cue, static_cast<int>(text.size()));
    if (made < 0) {
      Av().av_packet_free(&cue);
      Check(made, "cannot hold a record");
    }
    std::memcpy(cue->data, text.data(), text.size());
    cue->pts = cue->dts = frames_;
    cue->duration = 1;
    Av().av_packet_rescale_ts(cue, encoder_->time_base, text_->time_base);
    cue->stream_index = text_->index;
    const int written = Av().av_interleaved_write_frame(muxer_, cue);
    Av().av_packet_free(&cue);
    Check(written, "cannot write a record");
  }

  AnimationFormat format_;
  ByteSink& sink_;
  AnimationSettings settings_;
  int width_ = 0;
  int height_ = 0;
  MemoryFile file_;
  AVFormatContext* muxer_ = nullptr;
  AVCodecContext* encoder_ = nullptr;
  AVStream* video_ = nullptr;
  AVStream* text_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  std::vector<std::uint8_t> rgb_;
  bool header_written_ = false;
  std::int64_t frames_ = 0;
  std::string records_;
};

}  // namespace

std::string VideoFormatMissing(AnimationFormat format) {
  std::string error;
  if (LoadVideoLibraries(&error) == nullptr) return "FFmpeg's libraries are missing: " + error;
  if (Av().avcodec_find_encoder_by_name(EncoderName(format)) == nullptr) {
    return std::string("FFmpeg's libraries have no ") + EncoderName(format) + " encoder";
  }
  return "";
}

std::unique_ptr<AnimationWriter> MakeVideoAnimationWriter(AnimationFormat format, ByteSink& sink,
                                                          const AnimationSettings& settings) {
  if (const std::string missing = VideoFormatMissing(format); !missing.empty()) {
    throw AnimationError(missing);
  }
  return std::make_unique<VideoAnimationWriter>(format, sink, settings);
}

}  // namespace curvarium

#else

namespace curvarium {

std::string VideoFormatMissing(AnimationFormat format) {
  return AnimationFormatMissing(format);
}

std::unique_ptr<AnimationWriter> MakeVideoAnimationWriter(AnimationFormat format, ByteSink&,
                                                          const AnimationSettings&) {
  throw AnimationError(AnimationFormatMissing(format));
}

}  // namespace curvarium

#endif
