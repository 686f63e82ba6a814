#pragma once
// Items taken out of a sheet, and the tables keyed by (sheet id, item index) moved to the new indices.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "browser_window/contact_sheet.h"

namespace reelwarden::browser_window {

// Where each former item index went; none for an item taken out.
using NewIndices = std::vector<std::optional<std::size_t>>;

struct ItemRemoval {
    std::vector<project::MediaItem> removed;  // in item order
    NewIndices new_index;
};

// Takes the chosen items out in one pass; the cursor and the anchor follow their items (none when
// theirs went) and the visible order is rebuilt.
ItemRemoval remove_items(ContactSheet& sheet, const std::set<std::size_t>& chosen);

using SheetItemKey = std::pair<std::uint32_t, std::uint64_t>;

// The keys of `sheet` move to their items' new indices; those of removed items go; other sheets stay.
template <class Value>
void rekey_items(std::map<SheetItemKey, Value>& table, std::uint32_t sheet, const NewIndices& new_index) {
    std::map<SheetItemKey, Value> moved;
    for (auto it = table.lower_bound({sheet, 0}); it != table.end() && it->first.first == sheet;) {
        const std::uint64_t old = it->first.second;
        if (old < new_index.size() && new_index[old])
            moved.emplace(SheetItemKey{sheet, *new_index[old]}, std::move(it->second));
        it = table.erase(it);
    }
    table.merge(moved);
}

void rekey_items(std::set<SheetItemKey>& keys, std::uint32_t sheet, const NewIndices& new_index);

// A folder listed again into its open sheet. Its items whose main file the new listing no longer has:
std::set<std::size_t> unlisted_items(const ContactSheet& sheet, const std::vector<project::MediaItem>& listed);
// The newly listed items come after those the sheet has, in listing order, which keep their indices and what
// the user gave them; the visible order is rebuilt. Gives copies of the added items, for their metadata read.
std::vector<project::MediaItem> add_newly_listed(ContactSheet& sheet, const std::vector<project::MediaItem>& listed);

}  // namespace reelwarden::browser_window
