#pragma once
// A folder turned into media items: one level, grouped by name, with their XMP sidecars attached.
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "project/media_item.h"

namespace reelwarden::project {

// The items in listing order, or the system's message when the folder or one of its entries cannot be
// read. Skips dot-files, folders and links; keeps media files and camera sidecar files.
std::expected<std::vector<MediaItem>, std::string> list_folder(const std::filesystem::path& folder);

}  // namespace reelwarden::project
