/*
 * Finds the user's base folders for configuration, data and cache: the home folder is settled
 * first, then each base comes from its XDG variable or from a fixed folder below home.
 */
#include "platform/known_folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace reelwarden::platform {
namespace {

std::optional<std::filesystem::path> home_folder() {
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home);
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return std::filesystem::path(entry->pw_dir);
    return std::nullopt;
}

// The XDG rules: a variable that is unset, empty or relative is ignored.
std::filesystem::path xdg_base(const char* variable, const std::filesystem::path& home, const char* fallback) {
    if (const char* value = std::getenv(variable); value && *value) {
        std::filesystem::path path(value);
        if (path.is_absolute()) return path;
    }
    // With home /home/a and XDG_CACHE_HOME set to "cache", which is relative, the result is
    // /home/a/.cache.
    return home / fallback;
}

}  // namespace

std::optional<KnownFolders> known_folders() {
    auto home = home_folder();
    // Without a home there is no result, even if all three XDG variables hold absolute paths.
    if (!home) return std::nullopt;
    return KnownFolders{
        .config_base = xdg_base("XDG_CONFIG_HOME", *home, ".config"),
        .data_base = xdg_base("XDG_DATA_HOME", *home, ".local/share"),
        .cache_base = xdg_base("XDG_CACHE_HOME", *home, ".cache"),
    };
}

}  // namespace reelwarden::platform
