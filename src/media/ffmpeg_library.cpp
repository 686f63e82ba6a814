#include "media/ffmpeg_library.h"

#include <cstdlib>

#include "base/logging.h"
#include "platform/shared_library.h"

namespace reelwarden::media {
namespace {

std::shared_ptr<spdlog::logger> video_log() { return base::logging::get("reelwarden::video"); }

// Each library and its file, by the major version of the headers the program was built with, so that
// the functions loaded are those the headers declare.
struct Loaded {
    std::string file;
    std::expected<platform::SharedLibrary, std::string> library;
};

Loaded load_library(const char* name, int major) {
    std::string file = platform::SharedLibrary::file_name(name, major);
    auto library = platform::SharedLibrary::load(file);
    return {std::move(file), std::move(library)};
}

std::expected<FfmpegLibrary, std::string> load_all() {
    // In the order they use one another.
    const Loaded avutil = load_library("avutil", LIBAVUTIL_VERSION_MAJOR);
    const Loaded swresample = load_library("swresample", LIBSWRESAMPLE_VERSION_MAJOR);
    const Loaded swscale = load_library("swscale", LIBSWSCALE_VERSION_MAJOR);
    const Loaded avcodec = load_library("avcodec", LIBAVCODEC_VERSION_MAJOR);
    const Loaded avformat = load_library("avformat", LIBAVFORMAT_VERSION_MAJOR);
    for (const Loaded* loaded : {&avutil, &swresample, &swscale, &avcodec, &avformat})
        if (!loaded->library) return std::unexpected(loaded->library.error());

    FfmpegLibrary functions;
    std::string missing;
#define REELWARDEN_FFMPEG_LOOKUP(from, name)                                                  \
    functions.name = reinterpret_cast<decltype(functions.name)>(from.library->symbol(#name)); \
    if (!functions.name && missing.empty()) missing = from.file + " has no " #name;
    REELWARDEN_FFMPEG_FUNCTIONS(REELWARDEN_FFMPEG_LOOKUP)
#undef REELWARDEN_FFMPEG_LOOKUP
    if (!missing.empty()) return std::unexpected(missing);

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
