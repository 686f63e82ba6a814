#pragma once
// The versions of the tools as this run uses them; "–" where none is known.
#include <string>
#include <string_view>

namespace reelwarden {
class ExifToolCell;
}

namespace reelwarden::about {

inline constexpr std::string_view no_version = "\u2013";

// ExifTool's version as the pool found it when it started; no command is sent, so the UI thread never
// waits. "–" while ExifTool starts or when it could not be started.
std::string exiftool_version_text(const ExifToolCell& cell);

// FFmpeg's version text with invalid UTF-8 shown as U+FFFD; "–" for none.
std::string ffmpeg_version_text(const char* info);
std::string ffmpeg_version_text();

// Whether the linked FFmpeg is built under the GPL (Debian's is): its licence text names the GPL.
bool ffmpeg_is_gpl(std::string_view licence);
bool ffmpeg_is_gpl();

}  // namespace reelwarden::about
