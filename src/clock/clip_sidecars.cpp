/*
 * Pairs a file that is not media by its path with the clip in the same folder whose naming key
 * equals the file's name_key, by indexing the clips first and looking the others up afterwards.
 */
#include "clock/clip_sidecars.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "base/media_kind.h"

namespace reelwarden::clock {

bool is_sidecar(const plan::ScannedFile& file) { return !base::media_kind_of_path(file.path); }

std::vector<std::optional<std::size_t>> clips_of_sidecars(std::span<const plan::ScannedFile> files) {
    std::map<std::pair<std::filesystem::path, std::string>, std::size_t> clips;
    // try_emplace keeps the first entry, so when two clips share folder and key the lower index
    // owns the sidecar.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!is_sidecar(files[i])) clips.try_emplace({files[i].path.parent_path(), plan::naming_key(files[i])}, i);
    std::vector<std::optional<std::size_t>> owners(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!is_sidecar(files[i]) || !files[i].name_key) continue;
        if (const auto clip = clips.find({files[i].path.parent_path(), *files[i].name_key}); clip != clips.end())
            owners[i] = clip->second;
    }
    return owners;
}

}  // namespace reelwarden::clock
