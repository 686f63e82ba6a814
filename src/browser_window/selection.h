#pragma once
// Selection of a sheet's items by clicks, keys and the select-all commands, and what commands apply to.
#include <cstddef>
#include <vector>

#include "browser_window/contact_sheet.h"

namespace reelwarden::browser_window {

// The selection flags of every item, to tell afterwards what changed.
std::vector<bool> selection_flags(const ContactSheet& sheet);

// Item indices whose flag differs from `before`, ascending; and visible positions of those, ascending.
std::vector<std::size_t> changed_items(const ContactSheet& sheet, const std::vector<bool>& before);
std::vector<std::size_t> changed_positions(const ContactSheet& sheet, const std::vector<bool>& before);

// A click on a visible position: Control toggles (and wins), Shift selects from the anchor, else only the
// clicked item. False (nothing changed) for a position outside the visible order.
bool click_select(ContactSheet& sheet, int position, bool range, bool toggle);

// Select or unselect every visible item; hidden items keep their flags.
void set_all_visible(ContactSheet& sheet, bool value);

// Unselects every item, hidden ones too; true when any had been selected.
bool clear_all(ContactSheet& sheet);

// Where an arrow key moves the cursor: its position plus `delta` within the visible order, or 0.
std::optional<std::size_t> cursor_target(const ContactSheet& sheet, long delta);

// The items a command on the cell at `position` applies to: the item alone when it is not selected,
// else every selected item of the sheet, hidden ones included.
std::vector<std::size_t> targets_for_position(const ContactSheet& sheet, std::size_t position);

}  // namespace reelwarden::browser_window
