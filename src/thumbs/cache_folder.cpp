#include "thumbs/cache_folder.h"

#include "app/app_folders.h"

namespace reelwarden::thumbs {

std::filesystem::path cache_folder(const std::optional<settings::StoredPath>& location, std::string_view name,
                                   std::string_view fallback_name) {
    if (location) return std::filesystem::path(*location) / name;
    if (const auto folders = app::app_folders(app::product_name)) return folders->cache / name;
    std::error_code ignored;
    return std::filesystem::temp_directory_path(ignored) / fallback_name;
}

}  // namespace reelwarden::thumbs
