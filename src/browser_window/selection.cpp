/*
 * Changes and compares the selection flags, which live in the sheet's items. Two kinds of number
 * are in use: item indices, which the cursor, the anchor and the visible list hold, and positions
 * within the visible list, which clicks and arrow keys give. To learn what a command changed, take
 * selection_flags before it and pass them to changed_items or changed_positions afterwards, with
 * no items removed or renumbered in between.
 */
#include "browser_window/selection.h"

#include <algorithm>

namespace reelwarden::browser_window {

std::vector<bool> selection_flags(const ContactSheet& sheet) {
    std::vector<bool> flags;
    for (const auto& item : sheet.items) flags.push_back(item.selected);
    return flags;
}

std::vector<std::size_t> changed_items(const ContactSheet& sheet, const std::vector<bool>& before) {
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < sheet.items.size() && i < before.size(); ++i)
        if (sheet.items[i].selected != before[i]) changed.push_back(i);
    return changed;
}

std::vector<std::size_t> changed_positions(const ContactSheet& sheet, const std::vector<bool>& before) {
    std::vector<std::size_t> changed;
    for (std::size_t p = 0; p < sheet.visible.size(); ++p) {
        const std::size_t item = sheet.visible[p];
        if (item < before.size() && sheet.items[item].selected != before[item]) changed.push_back(p);
    }
    return changed;
}

bool click_select(ContactSheet& sheet, int position, bool range, bool toggle) {
    if (position < 0 || static_cast<std::size_t>(position) >= sheet.visible.size()) return false;
    const std::size_t clicked = sheet.visible[static_cast<std::size_t>(position)];
    // None when there is no anchor or it has no visible position; a Shift click then acts as a
    // plain click and sets the anchor.
    const auto anchor_position = sheet.anchor ? visible_position(sheet, *sheet.anchor) : std::nullopt;
    if (toggle) {
        sheet.items[clicked].selected = !sheet.items[clicked].selected;
        sheet.anchor = clicked;
    } else if (range && anchor_position) {
        const std::size_t from = std::min<std::size_t>(*anchor_position, static_cast<std::size_t>(position));
        const std::size_t to = std::max<std::size_t>(*anchor_position, static_cast<std::size_t>(position));
        for (auto& item : sheet.items) item.selected = false;
        // The anchor stays put, so further Shift clicks pivot on the same item: with the anchor at
        // position 4, a click at 7 selects 4 to 7, and one at 2 then selects 2 to 4. Flags outside
        // the range were cleared first, hidden items included.
        for (std::size_t p = from; p <= to; ++p) sheet.items[sheet.visible[p]].selected = true;
    } else {
        for (auto& item : sheet.items) item.selected = false;
        sheet.items[clicked].selected = true;
        sheet.anchor = clicked;
    }
    sheet.cursor = clicked;
    return true;
}

void set_all_visible(ContactSheet& sheet, bool value) {
    for (const std::size_t item : sheet.visible) sheet.items[item].selected = value;
    if (!value) sheet.anchor.reset();
}

bool clear_all(ContactSheet& sheet) {
    // Must be read before the loop below clears the flags.
    const bool any = std::any_of(sheet.items.begin(), sheet.items.end(), [](const auto& i) { return i.selected; });
    for (auto& item : sheet.items) item.selected = false;
    sheet.anchor.reset();
    return any;
}

std::optional<std::size_t> cursor_target(const ContactSheet& sheet, long delta) {
    if (sheet.visible.empty()) return std::nullopt;
    const auto at = sheet.cursor ? visible_position(sheet, *sheet.cursor) : std::nullopt;
    // Without a visible cursor the first position is the target, whatever the delta.
    if (!at) return 0;
    const long last = static_cast<long>(sheet.visible.size()) - 1;
    // Signed arithmetic lets a step pass the start without wrapping. Among 10 visible items,
    // position 2 with delta -5 gives 0, and 8 with delta 5 gives 9.
    return static_cast<std::size_t>(std::clamp(static_cast<long>(*at) + delta, 0L, last));
}

std::vector<std::size_t> targets_for_position(const ContactSheet& sheet, std::size_t position) {
    if (position >= sheet.visible.size()) return {};
    const std::size_t item = sheet.visible[position];
    if (!sheet.items[item].selected) return {item};
    std::vector<std::size_t> targets;
    // Targets come in item order, not in the order shown.
    for (std::size_t i = 0; i < sheet.items.size(); ++i)
        if (sheet.items[i].selected) targets.push_back(i);
    return targets;
}

}  // namespace reelwarden::browser_window
