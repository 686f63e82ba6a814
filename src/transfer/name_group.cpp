/*
 * Groups the files of a destination's list that must keep a common name, and finds that group a
 * new number when a name is taken. The shared stem is worked out first, since both the numbering
 * and the search for a free number build their names on it. Nothing here creates or renames a
 * file.
 */
#include "transfer/name_group.h"

#include <algorithm>
#include <fmt/format.h>

#include "base/utf8_path.h"
#include "platform/file_info.h"
#include "platform/unicode_case.h"
#include "transfer/part_file.h"

namespace reelwarden::transfer {
namespace {

std::string stem_of(const std::filesystem::path& path) {
    return plan::split_file_name(base::utf8_path(path.filename())).stem;
}

}  // namespace

NameGroups::NameGroups(std::span<const plan::PlannedFile> list) : group_of_(list.size()) {
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, std::size_t> groups;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const plan::ScannedFile& source = *list[i].source;
        Key key{base::utf8_path(list[i].dest_path.parent_path()), source.camera_folder,
                platform::unicode::to_lower(plan::naming_key(source))};
        // A new key gets the index the next group will have, and the line below adds that group at
        // once, so the stored index is valid before it is used.
        const auto [at, added] = groups.try_emplace(std::move(key), groups_.size());
        if (added) groups_.emplace_back();
        groups_[at->second].push_back(i);
        group_of_[i] = at->second;
    }
}

// The span points into this object and must not outlive it; `file` must be an index into the list
// given to the constructor.
std::span<const std::size_t> NameGroups::members_of(std::size_t file) const { return groups_[group_of_[file]]; }

std::string shared_stem(std::span<const std::filesystem::path> paths) {
    std::vector<std::string> stems;
    for (const auto& path : paths) stems.push_back(stem_of(path));
    if (stems.empty()) return {};
    std::string shortest = *std::min_element(stems.begin(), stems.end(),
                                             [](const auto& a, const auto& b) { return a.size() < b.size(); });
    // The comparison respects case, unlike the grouping: "IMG_1" and "img_1" share no stem here,
    // so the first one's is returned.
    const bool begins_all = std::all_of(stems.begin(), stems.end(),
                                        [&](const std::string& stem) { return stem.starts_with(shortest); });
    return begins_all ? shortest : stems.front();
}

std::filesystem::path numbered_name(const std::filesystem::path& path, std::string_view base, std::uint64_t n) {
    const plan::FileNameParts name = plan::split_file_name(base::utf8_path(path.filename()));
    // With base "C0001" and n 2, "C0001M01.XML" becomes "C0001_2M01.XML", while "A7.XML", which
    // lacks the base, becomes "A7_2.XML".
    const std::string stem = name.stem.starts_with(base)
                                 ? fmt::format("{}_{}{}", base, n, std::string_view(name.stem).substr(base.size()))
                                 : fmt::format("{}_{}", name.stem, n);
    return path.parent_path() / base::path_from_utf8(name.ext.empty() ? stem : stem + "." + name.ext);
}

std::uint64_t first_free_number(std::span<const std::filesystem::path> paths, std::string_view base, std::uint64_t n) {
    for (;; ++n) {
        // One taken name rules the number out for all paths, so the group stays together: if only
        // the JPEG's _1 exists, the RAW moves on to _2 as well. The number is not reserved.
        const bool free = std::none_of(paths.begin(), paths.end(), [&](const std::filesystem::path& path) {
            const std::filesystem::path numbered = numbered_name(path, base, n);
            return platform::path_exists(numbered) || platform::path_exists(part_path_for(numbered));
        });
        if (free) return n;
    }
}

}  // namespace reelwarden::transfer
