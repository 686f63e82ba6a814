#include "cloud/staging_cleaner.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/dir_entries.h"
#include "platform/file_info.h"
#include "platform/file_io.h"

namespace reelwarden::cloud {
namespace {

namespace fs = std::filesystem;

// A folder itself, not a link to one: what is removed below it is the program's own.
bool is_real_folder(const fs::path& path) {
    const auto info = platform::file_info(path);
    return info && info->directory && !info->symlink;
}

// Empties `folder` but what `keep` names and the entries `spare` spares; true when nothing is left.
bool prune(const fs::path& folder, const std::set<fs::path>& keep, const std::function<bool(const fs::path&)>& spare) {
    const auto listing = platform::list_dir(folder);
    if (!listing) return true;  // a folder that cannot be listed counts as emptied
    bool all_gone = true;
    for (const auto& entry : *listing) {
        if (!entry) {
            all_gone = false;
            continue;
        }
        const fs::path& path = entry->path;
        if (spare(path) || keep.contains(path)) {
            all_gone = false;
            continue;
        }
        if (entry->directory && !entry->symlink) {
            if (prune_dir(path, keep)) platform::remove_empty_folder(path);
        } else {
            platform::remove_quietly(path);
        }
        all_gone = all_gone && !platform::file_info(path);
    }
    return all_gone;
}

}  // namespace

bool prune_dir(const fs::path& folder, const std::set<fs::path>& keep) {
    return prune(folder, keep, [](const fs::path&) { return false; });
}

void clean_cloud_staging(const fs::path& staging_root, const UploadQueue& queue,
                         const std::set<std::uint64_t>& batches_in_preparation) {
    if (!is_real_folder(staging_root)) return;
    std::set<fs::path> keep;
    for (const auto& row : queue.snapshot_all().rows) keep.insert(row.path);
    const auto preparing = [&](const fs::path& path) {
        return std::ranges::any_of(batches_in_preparation,
                                   [&](std::uint64_t batch) { return path.filename() == std::to_string(batch); });
    };
    if (prune(staging_root, keep, preparing)) platform::remove_empty_folder(staging_root);
}

}  // namespace reelwarden::cloud
