#pragma once
// The text a dragged volume or folder carries between the Ingest window's tiles and slots.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::volumes {

// "reelwarden-volume:<path>".
std::string volume_drag_text(const std::filesystem::path& path);

// The folder a dragged text names: only a "reelwarden-volume:" text whose path is not empty and is an
// existing directory (links followed); none for any other text.
std::optional<std::filesystem::path> volume_drag_folder(std::string_view text);

}  // namespace reelwarden::volumes
