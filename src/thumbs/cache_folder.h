#pragma once
// Where a cache lives on disk.
#include <filesystem>
#include <optional>
#include <string_view>

#include "settings/stored_path.h"

namespace reelwarden::thumbs {
// A cache's folder: `name` in the configured location, else in the per-user cache folder, else
// `fallback_name` in the system's temporary folder.
std::filesystem::path cache_folder(const std::optional<settings::StoredPath>& location, std::string_view name,
                                   std::string_view fallback_name);
}
