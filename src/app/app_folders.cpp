/*
 * Works out where the per-user folders and the settings file are, and moves the folders of the
 * earlier product name to the current one. migrate_earlier_folders finds both sets and hands them
 * to migrate_folders, which renames folder by folder. Stored paths are corrected last, because
 * they depend on which moves succeeded. A failed move becomes a message and does not stop the
 * others.
 */
#include "app/app_folders.h"

#include <cstdlib>
#include <fmt/format.h>
#include <system_error>

#include "platform/file_io.h"
#include "platform/known_folders.h"
#include "settings/settings.h"

namespace reelwarden::app {
namespace fs = std::filesystem;

// The last path part differs for each folder, so the three stay apart even where the system gives
// the same base for several of them.
std::optional<AppFolders> app_folders(std::string_view product) {
    const auto base = platform::known_folders();
    if (!base) return std::nullopt;
    const fs::path name{std::string(product)};
    return AppFolders{
        .config = base->config_base / name / "config",
        .data = base->data_base / name / "data",
        .cache = base->cache_base / name / "cache",
    };
}

std::optional<fs::path> config_override() {
    const char* value = std::getenv("REELWARDEN_CONFIG_DIR");
    if (!value || !*value) return std::nullopt;
    return fs::path(value);
}

std::optional<fs::path> settings_file_path() {
    // The override folder holds settings.json directly, with no product or "config" folder in
    // between.
    if (auto override_folder = config_override()) return *override_folder / "settings.json";
    if (auto folders = app_folders(product_name)) return folders->config / "settings.json";
    return std::nullopt;
}

namespace {

// Paths stored in the moved settings that pointed into a moved folder follow it there.
void rebase_stored_paths(const fs::path& settings_file, const std::vector<MovedFolder>& moved,
                         std::vector<std::string>& messages) {
    std::error_code ec;
    // Without a settings file there are no stored paths to correct, and none is created here.
    if (!fs::is_regular_file(fs::status(settings_file, ec))) return;
    settings::Settings settings = settings::Settings::load(settings_file);
    bool changed = false;
    for (std::optional<settings::StoredPath>* setting :
         {&settings.color.default_profile_path, &settings.cache.location}) {
        if (!*setting) continue;
        if (auto rebased = rebase_path(**setting, moved)) {
            *setting = settings::StoredPath(std::move(*rebased));
            changed = true;
        }
    }
    // The file is rewritten only when a path really changed.
    if (!changed) return;
    if (auto saved = settings.save(settings_file); !saved)
        messages.push_back(fmt::format("cannot update {}: {}", settings_file.string(), saved.error()));
}

}  // namespace

Migration migrate_folders(const AppFolders& earlier, const AppFolders& current) {
    Migration result;
    const std::pair<const fs::path*, const fs::path*> pairs[] = {
        {&earlier.config, &current.config}, {&earlier.data, &current.data}, {&earlier.cache, &current.cache}};
    for (const auto& [from, to] : pairs) {
        std::error_code ec;
        // symlink_status does not follow links, so an earlier folder that is itself a link is left
        // where it is.
        if (!fs::is_directory(fs::symlink_status(*from, ec))) continue;
        // Anything at the new place, even a file, means there is nothing to move: never merge or overwrite.
        if (fs::symlink_status(*to, ec).type() != fs::file_type::not_found) continue;
        const auto cannot_move = [&](const std::error_code& error) {
            result.messages.push_back(
                fmt::format("cannot move {} to {}: {}", from->string(), to->string(), error.message()));
        };
        // Rename does not create missing parents, and on a first start the current product's
        // folder may not exist yet.
        if (fs::create_directories(to->parent_path(), ec); ec) {
            cannot_move(ec);
            continue;
        }
        if (fs::rename(*from, *to, ec); ec) {
            cannot_move(ec);
            continue;
        }
        result.messages.push_back(fmt::format("moved {} to {}", from->string(), to->string()));
        result.moved.push_back({*from, *to});
    }
    for (const fs::path* from : {&earlier.config, &earlier.data, &earlier.cache}) {
        const fs::path parent = from->parent_path();
        // Only a parent that bears the earlier product name may go; for other folders the parent
        // could be a shared base folder. This runs even if nothing was moved now.
        if (parent.filename() != fs::path(std::string(earlier_product_name))) continue;
        platform::remove_empty_folder(parent);
    }
    // Uses the current config folder even if only data or cache moved, since the settings there
    // may still point into them.
    if (!result.moved.empty()) rebase_stored_paths(current.config / "settings.json", result.moved, result.messages);
    return result;
}

Migration migrate_earlier_folders() {
    if (config_override()) return {};
    const auto earlier = app_folders(earlier_product_name);
    const auto current = app_folders(product_name);
    if (!earlier || !current) return {};
    return migrate_folders(*earlier, *current);
}

// Whole components are compared, so /a/cache matches /a/cache/x but not /a/cache2. With /a/cache
// moved to /b/cache, /a/cache/x becomes /b/cache/x, and /a/cache itself becomes /b/cache.
std::optional<fs::path> rebase_path(const fs::path& path, const std::vector<MovedFolder>& moved) {
    for (const MovedFolder& pair : moved) {
        auto p = path.begin();
        auto e = pair.earlier.begin();
        for (; e != pair.earlier.end() && p != path.end(); ++e, ++p)
            if (*e != *p) break;
        // Parts of the earlier folder are left over, so `path` differs from it or is shorter and
        // does not lie under it.
        if (e != pair.earlier.end()) continue;
        fs::path result = pair.current;
        for (; p != path.end(); ++p) result /= *p;
        return result;
    }
    return std::nullopt;
}

}  // namespace reelwarden::app
