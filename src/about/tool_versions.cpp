/*
 * Turns what the running tools report about themselves into display text, with one shared
 * placeholder where nothing is known. The overloads that take an argument hold the logic, and
 * those without one pass in the linked FFmpeg's own answers.
 */
#include "about/tool_versions.h"

extern "C" {
#include <libavutil/avutil.h>
}

#include "base/text.h"
#include "exiftool/exiftool.h"

namespace reelwarden::about {

std::string exiftool_version_text(const ExifToolCell& cell) {
    const auto pool = cell.get();
    if (!pool || pool->started_version().empty()) return std::string(no_version);
    return pool->started_version();
}

std::string ffmpeg_version_text(const char* info) {
    if (!info || !*info) return std::string(no_version);
    return text::to_display(info);
}

std::string ffmpeg_version_text() { return ffmpeg_version_text(av_version_info()); }

// Tests the start of the text rather than searching it, because "LGPL version 2.1 or later" also
// contains "GPL".
bool ffmpeg_is_gpl(std::string_view licence) { return licence.starts_with("GPL"); }

bool ffmpeg_is_gpl() { return ffmpeg_is_gpl(avutil_license()); }

}  // namespace reelwarden::about
