#include "media/ffmpeg_library.h"

#include <cstdlib>

#include "base/logging.h"
#include "platform/shared_library.h"

namespace reelwarden::media {
namespace {

std::shared_ptr<spdlog::logger> video_log() { return base::logging::get("reelwarden::video"); }

// Each library by the major version of the headers the program was built with, so that the functions
// loaded are those the headers declare.
std::expected<platform::SharedLibrary, std::string> load_library(const char* name, int major) {
    return platform::SharedLibrary::load(platform::SharedLibrary::file_name(name, major));
}

std::expected<FfmpegLibrary, std::string> load_all() {
    // In the order they use one another.
    const auto avutil = load_library("avutil", LIBAVUTIL_VERSION_MAJOR);
    const auto swresample = load_library("swresample", LIBSWRESAMPLE_VERSION_MAJOR);
    const auto swscale = load_library("swscale", LIBSWSCALE_VERSION_MAJOR);
    const auto avcodec = load_library("avcodec", LIBAVCODEC_VERSION_MAJOR);
    const auto avformat = load_library("avformat", LIBAVFORMAT_VERSION_MAJOR);
    for (const auto* loaded : {&avutil, &swresample, &swscale, &avcodec, &avformat})
        if (!*loaded) return std::unexpected(loaded->error());

    FfmpegLibrary functions;
#define REELWARDEN_FFMPEG_LOOKUP(from, name) REELWARDEN_LOAD_FUNCTION(*from, functions, name);
    REELWARDEN_FFMPEG_FUNCTIONS(REELWARDEN_FFMPEG_LOOKUP)
#undef REELWARDEN_FFMPEG_LOOKUP

    functions.av_log_set_level(AV_LOG_FATAL);
    video_log()->info("FFmpeg {} loaded", functions.av_version_info());
    return functions;
}

}  // namespace

const std::expected<FfmpegLibrary, std::string>& load_ffmpeg() {
    static const std::expected<FfmpegLibrary, std::string> loaded = [] {
        auto result = load_all();
        if (!result) video_log()->error("FFmpeg could not be loaded: {}", result.error());
        return result;
    }();
    return loaded;
}

const FfmpegLibrary& ff() {
    const auto& loaded = load_ffmpeg();
    if (!loaded) {
        // Nothing of FFmpeg's can exist before it loaded, so reaching here is a fault of the caller.
        video_log()->critical("FFmpeg used without being loaded");
        std::abort();
    }
    return *loaded;
}

}  // namespace reelwarden::media
