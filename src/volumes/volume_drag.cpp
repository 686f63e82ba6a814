/*
 * Writes a folder path as prefixed text and turns such text back into a path, checking the prefix,
 * then the path, then the disk.
 */
#include "volumes/volume_drag.h"

#include "base/utf8_path.h"
#include "platform/dir_entries.h"

namespace reelwarden::volumes {
namespace {
constexpr std::string_view prefix = "reelwarden-volume:";
}

std::string volume_drag_text(const std::filesystem::path& path) { return std::string(prefix) + base::utf8_path(path); }

std::optional<std::filesystem::path> volume_drag_folder(std::string_view text) {
    if (!text.starts_with(prefix)) return std::nullopt;
    const std::filesystem::path path = base::path_from_utf8(text.substr(prefix.size()));
    if (path.empty()) return std::nullopt;
    // The disk is asked at decoding time, so a folder removed since the text was made gives none.
    const auto info = platform::entry_metadata(path);
    if (!info || !info->directory) return std::nullopt;
    return path;
}

}  // namespace reelwarden::volumes
