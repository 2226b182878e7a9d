// SPDX-License-Identifier: GPL-3.0-or-later
// Animated WebP through libwebp's animation encoder, every frame lossless, and its XMP chunk
// through libwebp's mux.
#include "files/animation_writer.h"

#if defined(CURVARIUM_WITH_WEBP)

#include <webp/encode.h>
#include <webp/mux.h>

#include <vector>

namespace curvarium {

namespace {

class WebpAnimationWriter : public AnimationWriter {
 public:
  WebpAnimationWriter(ByteSink& sink, const AnimationSettings& settings)
      : sink_(sink), settings_(settings) {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) throw AnimationError("libwebp: version mismatch");
    options.anim_params.loop_count = 0;  // for ever, as the GIF
    options.anim_params.bgcolor = 0xFFFFFFFF;
    encoder_ = WebPAnimEncoderNew(settings.width, settings.height, &options);
    if (encoder_ == nullptr) throw AnimationError("libwebp cannot make an animation encoder");
    if (!WebPConfigInit(&config_)) throw AnimationError("libwebp: version mismatch");
    config_.lossless = 1;
    config_.exact = 1;
    // A fast lossless method: the frames are few colours on white and compress well anyway.
    config_.method = 1;
    config_.quality = 50;
  }

  ~WebpAnimationWriter() override { WebPAnimEncoderDelete(encoder_); }

  void Add(const RgbImage& frame, std::string_view record) override {
    if (frame.width != settings_.width || frame.height != settings_.height) {
      throw AnimationError("a frame of another size than the animation's");
    }
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) throw AnimationError("libwebp: version mismatch");
    picture.use_argb = 1;
    picture.width = frame.width;
    picture.height = frame.height;
    if (!WebPPictureAlloc(&picture)) throw std::bad_alloc();
    for (int y = 0; y < frame.height; ++y) {
      std::uint32_t* row = picture.argb + static_cast<std::size_t>(y) * picture.argb_stride;
      for (int x = 0; x < frame.width; ++x) row[x] = 0xFF000000u | frame.at(x, y);
    }
    const int added = WebPAnimEncoderAdd(encoder_, &picture, timestamp_ms_, &config_);
    WebPPictureFree(&picture);
    if (!added) {
      throw AnimationError(std::string("libwebp cannot add a frame: ") +
                           WebPAnimEncoderGetError(encoder_));
    }
    timestamp_ms_ += settings_.delay_ms;
    records_.emplace_back(record);
  }

  void Finish() override {
    if (!WebPAnimEncoderAdd(encoder_, nullptr, timestamp_ms_, nullptr)) {
      throw AnimationError(std::string("libwebp: ") + WebPAnimEncoderGetError(encoder_));
    }
    WebPData animation;
    WebPDataInit(&animation);
    if (!WebPAnimEncoderAssemble(encoder_, &animation)) {
      throw AnimationError(std::string("libwebp: ") + WebPAnimEncoderGetError(encoder_));
    }
    WebPMux* mux = WebPMuxCreate(&animation, 1);
    WebPDataClear(&animation);
    if (mux == nullptr) throw AnimationError("libwebp cannot read back its animation");
    const std::string xmp = RecordsXmp(records_);
    const WebPData xmp_data{reinterpret_cast<const std::uint8_t*>(xmp.data()), xmp.size()};
    WebPData file;
    WebPDataInit(&file);
    const bool made = WebPMuxSetChunk(mux, "XMP ", &xmp_data, 1) == WEBP_MUX_OK &&
                      WebPMuxAssemble(mux, &file) == WEBP_MUX_OK;
    WebPMuxDelete(mux);
    if (!made) throw AnimationError("libwebp cannot add the records to the animation");
    try {
      sink_.Write({reinterpret_cast<const char*>(file.bytes), file.size});
    } catch (...) {
      WebPDataClear(&file);
      throw;
    }
    WebPDataClear(&file);
  }

 private:
  ByteSink& sink_;
  AnimationSettings settings_;
  WebPAnimEncoder* encoder_ = nullptr;
  WebPConfig config_;
  int timestamp_ms_ = 0;
  std::vector<std::string> records_;
};

}  // namespace

std::unique_ptr<AnimationWriter> MakeWebpAnimationWriter(ByteSink& sink,
                                                         const AnimationSettings& settings) {
  return std::make_unique<WebpAnimationWriter>(sink, settings);
}

}  // namespace curvarium

#else

namespace curvarium {

std::unique_ptr<AnimationWriter> MakeWebpAnimationWriter(ByteSink&, const AnimationSettings&) {
  throw AnimationError(AnimationFormatMissing(AnimationFormat::kWebp));
}

}  // namespace curvarium

#endif
