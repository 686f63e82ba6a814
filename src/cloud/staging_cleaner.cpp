#include "cloud/staging_cleaner.h"

#include <algorithm>
#include <functional>
#include <string>

namespace reelwarden::cloud {
namespace {

namespace fs = std::filesystem;

bool is_real_folder(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

// Empties `folder` but what `keep` names and the entries `spare` spares; true when nothing is left.
bool prune(const fs::path& folder, const std::set<fs::path>& keep, const std::function<bool(const fs::path&)>& spare) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return true;  // a folder that cannot be listed counts as emptied
    bool all_gone = true;
    for (const auto end = fs::directory_iterator(); entries != end; entries.increment(error)) {
        if (error) return false;
        const fs::path path = entries->path();
        bool gone = false;
        if (spare(path) || keep.contains(path)) {
            gone = false;
        } else if (is_real_folder(path)) {
            std::error_code failed;
            gone = prune_dir(path, keep) && fs::remove(path, failed) && !failed;
        } else {
            std::error_code failed;
            gone = fs::remove(path, failed) && !failed;
        }
        all_gone = all_gone && gone;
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
    if (prune(staging_root, keep, preparing)) {
        std::error_code ignored;
        fs::remove(staging_root, ignored);
    }
}

}  // namespace reelwarden::cloud
