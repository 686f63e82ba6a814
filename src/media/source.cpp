/*
 * Picks the decoder for a clip by its path and turns decoding errors into text. Blackmagic RAW
 * clips go to BrawSource, everything else to FFmpeg, and callers get the same VideoSource
 * interface either way.
 */
#include "media/source.h"

#include <fmt/format.h>

#include "media/braw.h"
#include "media/ff.h"

namespace reelwarden::media {
std::string describe(const VideoError& error) {
    switch (error.kind) {
        case VideoError::Kind::Ffmpeg:
            // The detail holds why FFmpeg could not be loaded, if that was the fault.
            return fmt::format("FFmpeg: {}",
                               error.detail.empty() ? ffmpeg_error_text(error.ffmpeg_code) : error.detail);
        case VideoError::Kind::Braw: return fmt::format("Blackmagic RAW: {}", error.detail);
        case VideoError::Kind::NoVideoStream: return "no video stream";
        case VideoError::Kind::NoAudioStream: return "no audio stream";
        case VideoError::Kind::NoFrameDecoded: return "no frame decoded";
        case VideoError::Kind::NotFinalized:
            return "the recording was not finalized (no index): the camera stopped before closing the file";
        // Io gets no prefix: the detail is the whole message.
        case VideoError::Kind::Io: return error.detail;
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // about a kind left out above.
    return {};
}

std::expected<std::unique_ptr<VideoSource>, VideoError> open_video_source(const std::filesystem::path& path,
                                                                          std::uint32_t max_dim,
                                                                          DecoderThreads threads) {
    // FFmpeg cannot read these clips: without the vendor's library they fail.
    if (is_braw_path(path)) {
        auto braw = BrawSource::open(path, max_dim);
        // BrawSource reports failure as text, which becomes the detail; the FFmpeg code stays 0.
        if (!braw) return std::unexpected(VideoError{VideoError::Kind::Braw, 0, std::move(braw.error())});
        return std::unique_ptr<VideoSource>(std::move(*braw));
    }
    return open_ffmpeg_source(path, max_dim, threads);
}

}  // namespace reelwarden::media
