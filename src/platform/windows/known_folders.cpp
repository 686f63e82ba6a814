/*
 * Looks up the user's roaming and local application data folders through the shell and gives both
 * or nothing.
 */
#include "platform/known_folders.h"

#include <shlobj.h>

namespace reelwarden::platform {
namespace {

std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path);
    std::optional<std::filesystem::path> folder;
    if (SUCCEEDED(result) && path && *path) folder = std::filesystem::path(path);
    // The shell allocates the string and the caller frees it, after a failed call too; freeing
    // null does nothing.
    CoTaskMemFree(path);
    return folder;
}

}  // namespace

// Settings and data roam with the user; caches stay on this computer.
std::optional<KnownFolders> known_folders() {
    auto roaming = known_folder(FOLDERID_RoamingAppData);
    auto local = known_folder(FOLDERID_LocalAppData);
    if (!roaming || !local) return std::nullopt;
    return KnownFolders{.config_base = *roaming, .data_base = *roaming, .cache_base = *local};
}

}  // namespace reelwarden::platform
