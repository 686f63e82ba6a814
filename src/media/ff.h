#pragma once
// Clips FFmpeg can read, and the FFmpeg helpers the audio decoding shares.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "media/source.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace reelwarden::media {

// Loads FFmpeg on the first call; when it cannot be, an error of kind Ffmpeg that holds the reason.
std::expected<void, VideoError> ffmpeg_loaded();

std::expected<std::unique_ptr<VideoSource>, VideoError> open_ffmpeg_source(const std::filesystem::path& path,
                                                                           std::uint32_t max_dim,
                                                                           DecoderThreads threads);

// The text FFmpeg gives for one of its error codes.
std::string ffmpeg_error_text(int code);

// Seeks the input to a key frame at or before `seconds` (negative and not-a-number mean 0); an input
// left in the interrupted state by an earlier read is cleared first, so a later seek can still work.
int seek_input(AVFormatContext* input, double seconds);

// Decodes the next frame of stream `stream` into `frame`, reading packets as the decoder asks and draining
// it at the end of the input (`input_ended` then stays set until a seek clears it). False once drained.
std::expected<bool, VideoError> receive_frame(AVFormatContext* input, AVCodecContext* decoder, int stream,
                                              AVPacket* packet, AVFrame* frame, bool& input_ended);

// The time, in seconds of the file's own clock, that a clip's positions count from: where its first
// picture starts, or its sound stream `sound` where it has no picture. Transport streams seldom start
// at 0 (AVCHD cameras, recorders); a start that is unknown or before 0 counts as 0. Call it before
// `discard_other_streams`.
double clip_origin(AVFormatContext* input, int sound);

// Where stream `stream` starts, in seconds of the file's own clock; 0 when unknown or before 0.
double stream_start(const AVFormatContext* input, int stream);

// Tells the demuxer to deliver the packets of stream `keep` alone.
void discard_other_streams(AVFormatContext* input, int keep);

}  // namespace reelwarden::media
