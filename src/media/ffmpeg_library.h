#pragma once
// FFmpeg's functions, from its libraries loaded when a clip is first opened: they bring dozens of codec
// libraries with them, which a program that shows no clip never has to load.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/display.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <expected>
#include <string>

namespace reelwarden::media {

// Every FFmpeg function the program calls, after the library that holds it.
#define REELWARDEN_FFMPEG_FUNCTIONS(X)        \
    X(avutil, av_channel_layout_copy)         \
    X(avutil, av_channel_layout_default)      \
    X(avutil, av_channel_layout_uninit)       \
    X(avutil, av_display_rotation_get)        \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_frame_free)                  \
    X(avutil, av_frame_get_buffer)            \
    X(avutil, av_frame_unref)                 \
    X(avutil, av_get_bytes_per_sample)        \
    X(avutil, av_get_packed_sample_fmt)       \
    X(avutil, av_log_set_level)               \
    X(avutil, av_sample_fmt_is_planar)        \
    X(avutil, av_strerror)                    \
    X(avutil, av_version_info)                \
    X(avutil, avutil_license)                 \
    X(swresample, swr_alloc_set_opts2)        \
    X(swresample, swr_convert_frame)          \
    X(swresample, swr_free)                   \
    X(swresample, swr_init)                   \
    X(swscale, sws_freeContext)               \
    X(swscale, sws_getContext)                \
    X(swscale, sws_scale)                     \
    X(avcodec, av_codec_is_decoder)           \
    X(avcodec, av_packet_alloc)               \
    X(avcodec, av_packet_free)                \
    X(avcodec, av_packet_unref)               \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_descriptor_get)        \
    X(avcodec, avcodec_find_decoder)          \
    X(avcodec, avcodec_flush_buffers)         \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_receive_frame)         \
    X(avcodec, avcodec_send_packet)           \
    X(avformat, av_find_best_stream)          \
    X(avformat, av_read_frame)                \
    X(avformat, avformat_close_input)         \
    X(avformat, avformat_find_stream_info)    \
    X(avformat, avformat_open_input)          \
    X(avformat, avformat_seek_file)

struct FfmpegLibrary {
#define REELWARDEN_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    REELWARDEN_FFMPEG_FUNCTIONS(REELWARDEN_FFMPEG_POINTER)
#undef REELWARDEN_FFMPEG_POINTER
};

// FFmpeg, loaded on the first call (its log then quietened to fatal messages) and kept for the run, or why it
// could not be: a library missing, or a function missing from one. Safe from any thread.
const std::expected<FfmpegLibrary, std::string>& load_ffmpeg();

// The loaded functions, for code that works on what FFmpeg made and so comes after a successful load.
const FfmpegLibrary& ff();

}  // namespace reelwarden::media
