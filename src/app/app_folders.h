#pragma once
// The program's per-user folders (settings, logs, caches), the settings file among them, and the move of
// those an earlier product name left.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelwarden::app {

inline constexpr std::string_view product_name = "Reelwarden";
inline constexpr std::string_view earlier_product_name = "Tallyport";

// One product name's per-user folders.
struct AppFolders {
    std::filesystem::path config;  // settings.json, uploads.json, cloud-staging
    std::filesystem::path data;    // logs
    std::filesystem::path cache;   // thumbnail and sort caches
    bool operator==(const AppFolders&) const = default;
};

// None when the per-user base folders cannot be determined.
std::optional<AppFolders> app_folders(std::string_view product);

// REELWARDEN_CONFIG_DIR when set and not empty.
std::optional<std::filesystem::path> config_override();

// The override's settings.json, else the config folder's; none without folders.
std::optional<std::filesystem::path> settings_file_path();

struct MovedFolder {
    std::filesystem::path earlier;
    std::filesystem::path current;
    bool operator==(const MovedFolder&) const = default;
};

struct Migration {
    std::vector<std::string> messages;  // "moved {} to {}" / "cannot move {} to {}: {}", in order
    std::vector<MovedFolder> moved;
};

// Moves each earlier folder (config, data, cache) to the current one when only the earlier exists,
// then removes emptied "Tallyport" parents; when something moved, the moved settings' colour profile
// and cache location follow their folders. Runs before the logger exists, so it only collects texts.
Migration migrate_folders(const AppFolders& earlier, const AppFolders& current);

// The migration as start-up runs it: nothing when the config override is set or the folders are unknown.
Migration migrate_earlier_folders();

// `path` re-based onto the first moved folder it lies under (component by component); none when under none.
std::optional<std::filesystem::path> rebase_path(const std::filesystem::path& path,
                                                 const std::vector<MovedFolder>& moved);

}  // namespace reelwarden::app
