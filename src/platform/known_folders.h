#pragma once
// Where the system keeps each user's settings, data and caches.
#include <filesystem>
#include <optional>

namespace reelwarden::platform {

// The per-user base folders the program's own folders live in.
// On Linux: the XDG base directories; on Windows: RoamingAppData (config, data) and LocalAppData (cache).
struct KnownFolders {
    std::filesystem::path config_base;
    std::filesystem::path data_base;
    std::filesystem::path cache_base;
    bool operator==(const KnownFolders&) const = default;
};

// None when the user's home cannot be determined.
std::optional<KnownFolders> known_folders();

}  // namespace reelwarden::platform
