#pragma once
// The versions of the tools as this run uses them ("–" where none is known), and where it found them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::exiftool {
class ExifToolCell;
}

namespace reelwarden::about_window {

inline constexpr std::string_view no_version = "\u2013";

// ExifTool's version as the pool found it when it started; no command is sent, so the UI thread never
// waits. "–" while ExifTool starts or when it could not be started.
std::string exiftool_version_text(const exiftool::ExifToolCell& cell);

// FFmpeg's version text with invalid UTF-8 shown as U+FFFD; "–" for none.
std::string ffmpeg_version_text(const char* info);
std::string ffmpeg_version_text();

// Where a tool's file was found: "Bundled, {file}" when it lies in the program's own folder, else
// "The system's, {file}".
std::string place_text(const std::filesystem::path& file, const std::optional<std::filesystem::path>& program);
// ExifTool's program as the pool started it, a bare name looked up on the search path; "Starting…" while
// the pool starts, "Not found" when it could not be started.
std::string exiftool_place_text(const exiftool::ExifToolCell& cell);
// The folder of the FFmpeg libraries this run loaded; "–" when the system does not say.
std::string ffmpeg_place_text();

// Whether the linked FFmpeg is built under the GPL (Debian's is): its licence text names the GPL.
bool ffmpeg_is_gpl(std::string_view licence);
bool ffmpeg_is_gpl();

}  // namespace reelwarden::about_window
