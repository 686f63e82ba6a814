/*
 * Describes the ExifTool and FFmpeg in use by version, location and licence, falling back to a
 * fixed text when a tool is not available.
 */
#include "about_window/tool_versions.h"

#include <fmt/format.h>

#include "base/text.h"
#include "base/utf8_path.h"
#include "exiftool/exiftool.h"
#include "media/ffmpeg_library.h"
#include "platform/executable_path.h"

namespace reelwarden::about_window {

std::string exiftool_version_text(const exiftool::ExifToolCell& cell) {
    const auto pool = cell.get();
    if (!pool || pool->started_version().empty()) return std::string(no_version);
    return pool->started_version();
}

std::string ffmpeg_version_text(const char* info) {
    if (!info || !*info) return std::string(no_version);
    return base::text::to_display(info);
}

std::string ffmpeg_version_text() {
    const auto& ffmpeg = media::load_ffmpeg();
    return ffmpeg ? ffmpeg_version_text(ffmpeg->av_version_info()) : std::string(no_version);
}

std::string place_text(const std::filesystem::path& file, const std::optional<std::filesystem::path>& program) {
    const std::string shown = base::text::to_display(base::utf8_path(file));
    if (program && program->has_parent_path()) {
        // The comparison is purely lexical: links are not resolved. For a program in /opt/app,
        // /opt/app/tools/x gives "tools/x" and is bundled, while /usr/bin/x gives a path starting
        // with ".." and is not. The result is empty when no relative path exists, so that is
        // tested before the first component is read.
        const auto inside = file.lexically_normal().lexically_relative(program->parent_path().lexically_normal());
        if (!inside.empty() && *inside.begin() != "..") return fmt::format("Bundled, {}", shown);
    }
    return fmt::format("The system's, {}", shown);
}

std::string exiftool_place_text(const exiftool::ExifToolCell& cell) {
    const auto pool = cell.get();
    if (!pool) return cell.starting() ? "Starting\u2026" : "Not found";
    return place_text(exiftool::program_file(pool->program()), platform::executable_path());
}

std::string ffmpeg_place_text() {
    const auto& ffmpeg = media::load_ffmpeg();
    if (!ffmpeg) return std::string(no_version);
    // The address of a function inside the library tells the system which loaded module to name.
    const auto library = platform::module_path_of(reinterpret_cast<const void*>(ffmpeg->av_version_info));
    if (!library) return std::string(no_version);
    return place_text(library->parent_path(), platform::executable_path());
}

// Tests the start, not the whole text, because "LGPL version 2.1 or later" also contains "GPL".
bool ffmpeg_is_gpl(std::string_view licence) { return licence.starts_with("GPL"); }

bool ffmpeg_is_gpl() {
    const auto& ffmpeg = media::load_ffmpeg();
    return ffmpeg && ffmpeg_is_gpl(ffmpeg->avutil_license());
}

}  // namespace reelwarden::about_window
