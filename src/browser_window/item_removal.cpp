/*
 * Removes items from a sheet, adds newly listed ones, and carries item indices held elsewhere over
 * to the new numbering. For a folder listed again, unlisted_items gives the set that remove_items
 * takes, and add_newly_listed appends the rest; both match items by their first file. After a
 * removal, tables keyed by item index need rekey_items with the returned new_index, or their keys
 * point at other items.
 */
#include "browser_window/item_removal.h"

#include <filesystem>
#include <unordered_set>

namespace reelwarden::browser_window {

namespace {

// Hashed, paths equal as paths (however their folder is spelt): a day's sheet is matched against its listing on
// the UI thread, where ordering 10,000 paths by their parts took several times as long.
struct PathHash {
    std::size_t operator()(const std::filesystem::path& path) const { return std::filesystem::hash_value(path); }
};
using MainFiles = std::unordered_set<std::filesystem::path, PathHash>;

MainFiles main_files(const std::vector<project::MediaItem>& items) {
    MainFiles files;
    files.reserve(items.size());
    for (const project::MediaItem& item : items)
        if (!item.files.empty()) files.insert(item.files.front());
    return files;
}

}  // namespace

// With four items and item 1 chosen, new_index becomes 0, none, 1, 2: a cursor on item 3 moves to
// 2, and a cursor on item 1 becomes none.
ItemRemoval remove_items(ContactSheet& sheet, const std::set<std::size_t>& chosen) {
    ItemRemoval removal;
    std::vector<project::MediaItem> kept;
    removal.new_index.resize(sheet.items.size());
    for (std::size_t i = 0; i < sheet.items.size(); ++i) {
        if (chosen.contains(i)) {
            removal.removed.push_back(std::move(sheet.items[i]));
        } else {
            removal.new_index[i] = kept.size();
            kept.push_back(std::move(sheet.items[i]));
        }
    }
    sheet.items = std::move(kept);
    const auto follow = [&](std::optional<std::size_t>& index) {
        if (index) index = *index < removal.new_index.size() ? removal.new_index[*index] : std::nullopt;
    };
    follow(sheet.cursor);
    follow(sheet.anchor);
    // The visible order still holds the former indices, so it must be rebuilt before anything
    // reads it.
    filter_and_sort(sheet);
    return removal;
}

void rekey_items(std::set<SheetItemKey>& keys, std::uint32_t sheet, const NewIndices& new_index) {
    std::set<SheetItemKey> moved;
    // Keys sort by sheet id first, so this sheet's keys form one run that starts here.
    for (auto it = keys.lower_bound({sheet, 0}); it != keys.end() && it->first == sheet;) {
        if (it->second < new_index.size() && new_index[it->second]) moved.insert({sheet, *new_index[it->second]});
        // Each old key of the sheet is erased, and the new ones wait in a set of their own, so
        // that a key just written is not taken for an old one and moved twice.
        it = keys.erase(it);
    }
    keys.merge(moved);
}

// An item without files has nothing to match and counts as gone.
std::set<std::size_t> unlisted_items(const ContactSheet& sheet, const std::vector<project::MediaItem>& listed) {
    const MainFiles still = main_files(listed);
    std::set<std::size_t> gone;
    for (std::size_t i = 0; i < sheet.items.size(); ++i)
        if (sheet.items[i].files.empty() || !still.contains(sheet.items[i].files.front())) gone.insert(i);
    return gone;
}

std::vector<project::MediaItem> add_newly_listed(ContactSheet& sheet, const std::vector<project::MediaItem>& listed) {
    const MainFiles shown = main_files(sheet.items);
    std::vector<project::MediaItem> added;
    for (const project::MediaItem& item : listed)
        if (!item.files.empty() && !shown.contains(item.files.front())) {
            added.push_back(item);
            sheet.items.push_back(item);
        }
    filter_and_sort(sheet);
    return added;
}

}  // namespace reelwarden::browser_window
