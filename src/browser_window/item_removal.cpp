#include "browser_window/item_removal.h"

namespace reelwarden::browser_window {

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
    filter_and_sort(sheet);
    return removal;
}

void rekey_items(std::set<SheetItemKey>& keys, std::uint32_t sheet, const NewIndices& new_index) {
    std::set<SheetItemKey> moved;
    for (auto it = keys.lower_bound({sheet, 0}); it != keys.end() && it->first == sheet;) {
        if (it->second < new_index.size() && new_index[it->second]) moved.insert({sheet, *new_index[it->second]});
        it = keys.erase(it);
    }
    keys.merge(moved);
}

}  // namespace reelwarden::browser_window
