/*
 * Gathers the paths that go with the chosen items. Each folder involved is listed once for its
 * sidecars, which are matched to items by file stem. The items that stay are then run through the
 * same matching, and the sidecars they reach are held back from the result. Nothing is deleted
 * here; the caller gets a list of paths without repeats.
 */
#include "browser_window/delete_paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>
#include <unordered_map>

#include "base/path_text.h"
#include "base/text.h"

namespace reelwarden::browser_window {

namespace {

namespace fs = std::filesystem;

// "<at least one character>.xmp" in any ASCII case.
bool is_sidecar_name(const std::string& name) {
    // The size test rejects a bare ".xmp" and keeps the subtraction below from wrapping.
    return name.size() > 4 &&
           base::text::equal_ignoring_ascii_case(std::string_view(name).substr(name.size() - 4), ".xmp");
}

bool contains_path(const std::vector<fs::path>& paths, const fs::path& path) {
    return std::any_of(paths.begin(), paths.end(), [&](const fs::path& p) { return base::paths_equal(p, path); });
}

bool contains_text_ignoring_case(const std::vector<fs::path>& paths, const fs::path& path) {
    return std::any_of(paths.begin(), paths.end(), [&](const fs::path& p) {
        return base::text::equal_ignoring_ascii_case(p.string(), path.string());
    });
}

}  // namespace

namespace {

// The "*.xmp" entries of a folder that are not folders, in listing order, found by their lower-cased
// stems; empty when the folder cannot be listed.
struct SidecarEntries {
    std::vector<fs::path> paths;
    // The values are indices into paths, so entries may be added but not reordered or removed.
    std::unordered_map<std::string, std::vector<std::size_t>> by_stem;
};

SidecarEntries sidecar_entries(const fs::path& folder) {
    SidecarEntries entries;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return entries;
    // A failed increment ends the loop, and the entries read up to then are kept.
    for (const auto end = fs::directory_iterator(); it != end; it.increment(error)) {
        if (error) break;
        if (!is_sidecar_name(it->path().filename().string())) continue;
        // A folder that happens to be named like a sidecar is never taken with an item.
        if (it->symlink_status(error).type() == fs::file_type::directory || error) continue;
        // The size before the push below is the index this entry is about to get.
        entries.by_stem[project::name_key(project::file_stem_bytes(it->path()))].push_back(entries.paths.size());
        entries.paths.push_back(it->path());
    }
    return entries;
}

// Both the chosen and the staying items go through this, so the two sides agree on which sidecars
// belong to an item.
std::vector<fs::path> collect_with(const project::MediaItem& item, const SidecarEntries& entries) {
    std::vector<fs::path> paths = item.files;
    std::error_code error;
    if (!item.sidecar.empty() && fs::is_regular_file(item.sidecar, error) && !contains_path(paths, item.sidecar))
        paths.push_back(item.sidecar);
    // Files such as A.CR2 and A.JPG share a stem and find the same entries; the set keeps each
    // index once.
    std::set<std::size_t> matched;  // in listing order
    for (const fs::path& file : item.files)
        if (const auto found = entries.by_stem.find(project::name_key(project::file_stem_bytes(file)));
            found != entries.by_stem.end())
            matched.insert(found->second.begin(), found->second.end());
    // Ignoring case here keeps out an entry that differs only in letter case from a path already
    // taken, such as the item's own sidecar.
    for (const std::size_t at : matched)
        if (!contains_text_ignoring_case(paths, entries.paths[at])) paths.push_back(entries.paths[at]);
    return paths;
}

}  // namespace

std::vector<fs::path> delete_paths(const std::vector<project::MediaItem>& items, const std::set<std::size_t>& chosen) {
    // Each folder of the chosen items is listed once.
    std::vector<std::pair<fs::path, SidecarEntries>> folders;
    // The reference points into folders, and adding a folder can move the elements. The loop below
    // therefore lists every chosen folder first; later calls ask only for folders already there
    // and add nothing.
    const auto entries_of = [&](const fs::path& folder) -> const SidecarEntries& {
        for (const auto& [listed, entries] : folders)
            if (base::paths_equal(listed, folder)) return entries;
        return folders.emplace_back(folder, sidecar_entries(folder)).second;
    };
    for (std::size_t i : chosen)
        if (i < items.size()) entries_of(items[i].folder);
    // What the items that stay in those folders still use: their sidecars, found as a delete would.
    std::vector<fs::path> still_used;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Only items that stay can hold a sidecar back; two chosen items sharing one let it go.
        if (chosen.contains(i)) continue;
        const bool near = std::any_of(folders.begin(), folders.end(), [&](const auto& folder) {
            return base::paths_equal(folder.first, items[i].folder);
        });
        // Skipping items of other folders also keeps entries_of from adding a folder while its
        // references are in use.
        if (!near) continue;
        for (fs::path& path : collect_with(items[i], entries_of(items[i].folder)))
            if (!contains_path(items[i].files, path)) still_used.push_back(std::move(path));
    }
    std::vector<fs::path> paths;
    for (std::size_t i : chosen) {
        if (i >= items.size()) continue;
        for (fs::path& path : collect_with(items[i], entries_of(items[i].folder))) {
            const bool own_file = contains_path(items[i].files, path);
            // An item's own files go regardless; only sidecars are held back. With A.JPG chosen
            // and A.MOV staying in one folder, A.xmp is in still_used and only A.JPG is returned.
            if (!own_file && contains_text_ignoring_case(still_used, path)) continue;
            // Chosen items can share a sidecar, which is listed once, at the first of them.
            if (!contains_path(paths, path)) paths.push_back(std::move(path));
        }
    }
    return paths;
}

std::string photo_count_text(std::size_t items) {
    return items == 1 ? std::string("1 photo") : fmt::format("{} photos", items);
}

std::string deleted_note(std::size_t items, bool to_bin, std::string_view to_the_bin) {
    return to_bin ? fmt::format("Moved {} {}", photo_count_text(items), to_the_bin)
                  : fmt::format("Deleted {}", photo_count_text(items));
}

}  // namespace reelwarden::browser_window
