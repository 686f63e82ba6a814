/*
 * Chooses the folder a cache lives in and picks out the files there that belong to it. The name
 * test guards what a cache may delete: list_cache_files takes it, or a function built on it, as
 * `own` and reports only names it accepts.
 */
#include "thumbs/cache_folder.h"

#include <algorithm>

#include "app/app_folders.h"

namespace reelwarden::thumbs {

std::filesystem::path cache_folder(const std::optional<settings::StoredPath>& location, std::string_view name,
                                   std::string_view fallback_name) {
    if (location) return std::filesystem::path(*location) / name;
    if (const auto folders = app::app_folders(app::product_name)) return folders->cache / name;
    std::error_code ignored;
    return std::filesystem::temp_directory_path(ignored) / fallback_name;
}

bool is_hashed_name(std::string_view name, std::initializer_list<std::string_view> suffixes) {
    const auto is_hex_digit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    // The length test comes first because the range of 16 characters must exist. The rest must
    // equal a suffix exactly, so 16 digits and ".jpg.bak" fail for ".jpg".
    if (name.size() < 16 || !std::all_of(name.begin(), name.begin() + 16, is_hex_digit)) return false;
    return std::find(suffixes.begin(), suffixes.end(), name.substr(16)) != suffixes.end();
}

std::vector<CacheEntry> list_cache_files(const std::filesystem::path& folder, bool (*own)(std::string_view name)) {
    std::vector<CacheEntry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    // An error while stepping ends the loop; entries gathered so far are still returned.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code entry_error;
        if (!own(it->path().filename().native())) continue;
        // is_regular_file follows links, so links need a test of their own.
        if (!it->is_regular_file(entry_error) || it->is_symlink(entry_error)) continue;
        const std::uint64_t size = it->file_size(entry_error);
        if (entry_error) continue;
        const auto modified = it->last_write_time(entry_error);
        if (entry_error) continue;
        entries.push_back({it->path(), size, modified});
    }
    return entries;
}

}  // namespace reelwarden::thumbs
