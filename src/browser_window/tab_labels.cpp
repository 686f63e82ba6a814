/*
 * Names tabs after their folders' last names and, where several folders share one, adds a parent
 * folder's name that tells them apart. tab_labels collects each folder's base name and its
 * parents, nearest first, then groups equal base names and lets assign_tab_suffixes climb through
 * the parents one level at a time. A base name that occurs once gets no suffix. close_successor is
 * separate and picks the tab to show after one closes.
 */
#include "browser_window/tab_labels.h"

#include <algorithm>
#include <fmt/format.h>

#include "base/escaped_name.h"

namespace reelwarden::browser_window {

namespace {

// Escaped, so that two folders whose names are not UTF-8 never share a label.
std::string component_text(const std::filesystem::path& component) { return base::escaped_path(component); }

// The folder's last name; the whole path when it has none (the root).
std::string base_label(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> parts(folder.begin(), folder.end());
    while (!parts.empty() && parts.back().empty()) parts.pop_back();  // a trailing separator
    // For "/" the only part is the root directory itself, so the whole path is the label.
    if (parts.empty() || parts.back() == folder.root_directory()) return component_text(folder);
    return component_text(parts.back());
}

// The components above the last one, nearest first; the root shows as "/".
std::vector<std::string> parents_of(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> parts(folder.begin(), folder.end());
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    std::vector<std::string> parents;
    if (parts.size() < 2) return parents;
    // The test lowers i before the body runs, so the last component is skipped and index 0 is
    // still reached: "/a/b/c" gives "b", "a", "/".
    for (std::size_t i = parts.size() - 1; i-- > 0;) parents.push_back(component_text(parts[i]));
    return parents;
}

// Expects a group of at least two. For "/a/x/p" and "/b/x/p" depth 0 finds "x" twice, so both go
// on to depth 1, where "a" and "b" differ and become the suffixes. Just the deciding parent is
// kept, not the path down to it.
void assign_tab_suffixes(const std::vector<std::size_t>& group, std::size_t depth,
                         const std::vector<std::vector<std::string>>& parents, std::vector<std::string>& suffixes) {
    // Parts by the entry at `depth`, in order of first appearance; a missing entry is a key of its own.
    std::vector<std::pair<std::optional<std::string>, std::vector<std::size_t>>> split;
    for (const std::size_t member : group) {
        const auto& list = parents[member];
        const std::optional<std::string> entry = depth < list.size() ? std::optional(list[depth]) : std::nullopt;
        const auto part = std::find_if(split.begin(), split.end(), [&](const auto& p) { return p.first == entry; });
        if (part == split.end())
            split.push_back({entry, {member}});
        else
            part->second.push_back(member);
    }
    for (const auto& [entry, members] : split) {
        if (members.size() == 1 && split.size() > 1)
            suffixes[members.front()] = entry.value_or(std::string());
        else if (entry)
            assign_tab_suffixes(members, depth + 1, parents, suffixes);
    }
}

}  // namespace

std::vector<std::string> tab_labels(const std::vector<std::filesystem::path>& folders) {
    std::vector<std::string> bases;
    std::vector<std::vector<std::string>> parents;
    for (const auto& folder : folders) {
        bases.push_back(base_label(folder));
        parents.push_back(parents_of(folder));
    }
    std::vector<std::string> suffixes(folders.size());
    // Marks folders already placed, so that each joins one group, the one begun by the first
    // folder with its base name.
    std::vector<bool> grouped(folders.size(), false);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (grouped[i]) continue;
        std::vector<std::size_t> group;
        for (std::size_t j = i; j < folders.size(); ++j)
            if (!grouped[j] && bases[j] == bases[i]) {
                grouped[j] = true;
                group.push_back(j);
            }
        if (group.size() > 1) assign_tab_suffixes(group, 0, parents, suffixes);
    }
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < folders.size(); ++i)
        labels.push_back(suffixes[i].empty() ? bases[i] : fmt::format("{} \u00B7 {}", bases[i], suffixes[i]));
    return labels;
}

std::optional<std::size_t> close_successor(std::size_t count, std::size_t closed) {
    if (count <= 1) return std::nullopt;
    // The result is an index after the removal. Of 4 tabs, closing 1 gives 1, the former right
    // neighbour, and closing the last, 3, gives 2. The check above also keeps count - 2 from
    // wrapping.
    return std::min(closed, count - 2);
}

}  // namespace reelwarden::browser_window
