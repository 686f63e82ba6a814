#pragma once
// A decodable clip as the players and the preview code use it, whatever decodes it.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "media/rgb_image.h"

namespace reelwarden::media {

struct VideoError {
    enum class Kind { Ffmpeg, Braw, NoVideoStream, NoAudioStream, NoFrameDecoded, NotFinalized, Io };
    VideoError(Kind kind, int ffmpeg_code = 0, std::string detail = {})
        : kind(kind), ffmpeg_code(ffmpeg_code), detail(std::move(detail)) {}
    Kind kind;
    int ffmpeg_code;     // Ffmpeg: FFmpeg's error code
    std::string detail;  // Braw and Io: the text; Ffmpeg: why FFmpeg could not be loaded, when it could not
    bool operator==(const VideoError&) const = default;
};
std::string describe(const VideoError& error);

struct VideoFrame {
    double time = 0;  // presentation time, seconds
    RgbImage image;   // already turned upright
};

// Owned by one thread at a time.
class VideoSource {
public:
    virtual ~VideoSource() = default;
    virtual double duration() const = 0;    // seconds; 0 when unknown
    virtual double frame_rate() const = 0;  // frames per second; 0 when unknown
    virtual std::expected<void, VideoError> seek(double seconds) = 0;
    // The next picture, or none at the end of the clip (until the next seek).
    virtual std::expected<std::optional<VideoFrame>, VideoError> next_frame() = 0;
    // Every picture decodes on its own, so jumping ahead costs a seek and no decoding.
    virtual bool is_intra_only() const = 0;
};

inline constexpr std::uint32_t no_size_limit = 0xFFFFFFFF;

// How many threads a decoder may use: playback wants every core; a thumbnail needs one frame, and a
// thread per core for each of several thumbnail workers costs hundreds of MB for one 4K clip.
enum class DecoderThreads { one, per_core };

// Opens a clip whose pictures are never larger than max_dim on either side.
std::expected<std::unique_ptr<VideoSource>, VideoError> open_video_source(
    const std::filesystem::path& path, std::uint32_t max_dim, DecoderThreads threads = DecoderThreads::per_core);

}  // namespace reelwarden::media
