#pragma once
// Where a cache lives on disk, and which of the files there are its own.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "settings/stored_path.h"

namespace reelwarden::thumbs {
// A cache's folder: `name` in the configured location, else in the per-user cache folder, else
// `fallback_name` in the system's temporary folder.
std::filesystem::path cache_folder(const std::optional<settings::StoredPath>& location, std::string_view name,
                                   std::string_view fallback_name);

// A cache's own file: the 16 hexadecimal digits of a key's hash (base/fnv1a64.h), then one of `suffixes`.
// Nothing else in a cache's folder is the cache's to remove.
bool is_hashed_name(std::string_view name, std::initializer_list<std::string_view> suffixes);

struct CacheEntry {
    std::filesystem::path path;
    std::uint64_t size = 0;
    std::filesystem::file_time_type modified;
    bool operator==(const CacheEntry&) const = default;
};

// A cache's own files in `folder` (those whose names `own` accepts), in directory order: regular files only,
// never a link, and only those whose size and time could be read. None when the folder cannot be listed.
std::vector<CacheEntry> list_cache_files(const std::filesystem::path& folder, bool (*own)(std::string_view name));
}
