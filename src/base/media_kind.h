#pragma once
// Raw photo, JPEG, video or audio: what a file is, by its name.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace reelwarden::base {

// The kind of a media file, decided by its extension alone.
enum class MediaKind : std::int8_t { Raw = 0, Jpeg = 1, Video = 2, Audio = 3 };

// No kind for a name without an extension, a dot-file, or an extension not in the table.
std::optional<MediaKind> media_kind_of_path(const std::filesystem::path& path);

}  // namespace reelwarden::base
