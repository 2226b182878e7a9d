// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// FFmpeg's libraries, loaded when a video is first written rather than linked: they bring the
// display libraries (VA-API, VDPAU and X11) along, which the renderer must run without.

#if defined(CURVARIUM_WITH_VIDEO)

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace curvarium {

// Every call the video writer makes, as the library of the version its headers describe.
#define CURVARIUM_VIDEO_CALLS(X)              \
  X(avutil, av_malloc)                        \
  X(avutil, av_free)                          \
  X(avutil, av_freep)                         \
  X(avutil, av_strerror)                      \
  X(avutil, av_reduce)                        \
  X(avutil, av_dict_set)                      \
  X(avutil, av_dict_free)                     \
  X(avutil, av_frame_alloc)                   \
  X(avutil, av_frame_free)                    \
  X(avutil, av_frame_get_buffer)              \
  X(avutil, av_frame_make_writable)           \
  X(avutil, av_log_set_level)                 \
  X(avcodec, avcodec_find_encoder_by_name)    \
  X(avcodec, avcodec_alloc_context3)          \
  X(avcodec, avcodec_open2)                   \
  X(avcodec, avcodec_parameters_from_context) \
  X(avcodec, avcodec_free_context)            \
  X(avcodec, avcodec_send_frame)              \
  X(avcodec, avcodec_receive_packet)          \
  X(avcodec, av_packet_alloc)                 \
  X(avcodec, av_packet_free)                  \
  X(avcodec, av_packet_rescale_ts)            \
  X(avcodec, av_new_packet)                   \
  X(avformat, avformat_alloc_output_context2) \
  X(avformat, avformat_new_stream)            \
  X(avformat, avformat_write_header)          \
  X(avformat, av_interleaved_write_frame)     \
  X(avformat, av_write_trailer)               \
  X(avformat, avformat_free_context)          \
  X(avformat, avio_alloc_context)             \
  X(avformat, avio_context_free)              \
  X(avformat, avio_flush)                     \
  X(swscale, sws_getContext)                  \
  X(swscale, sws_scale)                       \
  X(swscale, sws_freeContext)

struct VideoLibraries {
#define CURVARIUM_VIDEO_CALL_POINTER(library, name) decltype(&::name) name = nullptr;
  CURVARIUM_VIDEO_CALLS(CURVARIUM_VIDEO_CALL_POINTER)
#undef CURVARIUM_VIDEO_CALL_POINTER
};

// The libraries, loaded once by the first caller; nothing when they cannot be, `error` then
// saying why ("cannot load libavcodec.so.59: ...").
const VideoLibraries* LoadVideoLibraries(std::string* error);

}  // namespace curvarium

#endif
