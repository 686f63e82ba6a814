// Selection changes and the status row that sums the active sheet up.
#include <algorithm>

#include "browser_window/selection.h"
#include "browser_window/status_text.h"
#include "desktop/qt_text.h"
#include "ui/browser/browser_controller.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"

namespace reelwarden::ui::browser {

// `before` has to be the flags taken with rules::selection_flags before the caller changed the
// sheet, as the two diffs compare them with the sheet as it is now. The diffs differ in kind:
// `items` are indexes into sheet->items, for the loupe and its strip, while `positions` are places
// in the grid, for refresh_rows.
void BrowserWindowController::finish_selection_change(const std::vector<bool>& before) {
    const browser_window::ContactSheet* sheet = active_sheet();
    if (!sheet) return;
    const auto items = rules::changed_items(*sheet, before);
    const auto positions = rules::changed_positions(*sheet, before);
    // Under a filter by selection, a changed flag can add or remove grid rows, so redrawing single
    // rows would not be enough.
    if (sheet->show != rules::ShowMode::All) {
        reset_model();
    } else {
        for (const std::size_t position : positions) refresh_rows(position);
        selection_summary();
    }
    selection_changed(items);
}

// The grid is already up to date; the loupe's strip cells of the changed items are replaced, and the
// loupe shows its item again when it changed.
void BrowserWindowController::selection_changed(const std::vector<std::size_t>& changed) {
    for (auto& [row, cell] : ui_.loupe().strip_changed_cells(changed))
        ui_.loupe().loupe_window().strip_items().set_row(row, std::move(cell));
    const std::optional<loupe::LoupeState>& loupe = ui_.loupe().loupe_item();
    // The loupe may still name a sheet that is gone, or stand past the end of its order; there is
    // no item to show again then.
    if (!loupe || !sheet_by_id(loupe->sheet) || loupe->position >= loupe->order.size()) return;
    // `position` counts within the loupe's own order, not within the sheet: with order {4, 7, 9}
    // and position 1 the current item is 7, and show_item runs if `changed` holds 7.
    const std::size_t current = loupe->order[loupe->position];
    if (std::find(changed.begin(), changed.end(), current) != changed.end()) ui_.loupe().show_item();
}

void BrowserWindowController::click_select(int position, bool range, bool toggle) {
    browser_window::ContactSheet* sheet = active_sheet();
    if (!sheet) return;
    const auto before = rules::selection_flags(*sheet);
    // On false nothing is redrawn, so the snapshot in `before` is simply dropped.
    if (!rules::click_select(*sheet, position, range, toggle)) return;
    finish_selection_change(before);
}

void BrowserWindowController::set_all_selected(bool value) {
    browser_window::ContactSheet* sheet = active_sheet();
    if (!sheet) return;
    const auto before = rules::selection_flags(*sheet);
    rules::set_all_visible(*sheet, value);
    finish_selection_change(before);
}

// The result is what rules::clear_all reported, so a caller can tell a real clearing from a call
// that had nothing to do; without an active sheet it is false.
bool BrowserWindowController::clear_selection() {
    browser_window::ContactSheet* sheet = active_sheet();
    if (!sheet) return false;
    const auto before = rules::selection_flags(*sheet);
    const bool any = rules::clear_all(*sheet);
    finish_selection_change(before);
    return any;
}

// Moves by way of click_select, so keyboard moves follow the same selection rules as clicks, with
// `extend` acting as the range flag. Without a target, neither selection nor scroll position
// changes.
void BrowserWindowController::move_cursor(long delta, bool extend) {
    const browser_window::ContactSheet* sheet = active_sheet();
    if (!sheet) return;
    const auto target = rules::cursor_target(*sheet, delta);
    if (!target) return;
    click_select(static_cast<int>(*target), extend, false);
    // The target is a grid position, so dividing by the columns gives its row: position 13 in 4
    // columns is row 3. The minimum of 1 avoids a division by zero while no columns are known.
    ui_.browser().set_scroll_row(static_cast<int>(*target / std::max<std::size_t>(columns_, 1)));
    // The counter changes on every move, even when the row stays the same, and it follows
    // set_scroll_row so that the row is current by then.
    ui_.browser().set_scroll_request(ui_.browser().scroll_request() + 1);
}

// Also runs without an active sheet, and then resets the values: count 0, no photo, cursor -1.
void BrowserWindowController::selection_summary() {
    const browser_window::ContactSheet* sheet = active_sheet();
    const std::string status = rules::selection_status(sheet);
    ui_.browser().set_selected_count(sheet ? rules::selected_visible_count(*sheet) : 0);
    // The bounds check comes before the indexing, since the cursor is a stored item index.
    ui_.browser().set_current_is_photo(sheet && sheet->cursor && *sheet->cursor < sheet->items.size() &&
                                       rules::is_photo(sheet->items[*sheet->cursor].kind));
    // The cursor is kept as an item index but shown as a grid position; an item without a visible
    // position gives -1.
    const auto cursor = sheet && sheet->cursor ? rules::visible_position(*sheet, *sheet->cursor) : std::nullopt;
    ui_.browser().set_cursor_position(cursor ? static_cast<int>(*cursor) : -1);
    ui_.window_state().set_status_text(desktop::qt_text(rules::status_with_note(status, status_note_)));
}

// The note is kept in status_note_, so summaries made by later selection changes still carry it
// until clear_status_note drops it.
void BrowserWindowController::show_status_note(const std::string& note) {
    status_note_ = note;
    selection_summary();
    status_timer_->start();
}

void BrowserWindowController::clear_status_note() {
    status_note_.reset();
    selection_summary();
}

// `item` indexes sheet->items, not the grid, so an item hidden by the filter can be toggled too.
// The flag is flipped directly, without click_select, and the cursor is left alone here.
void BrowserWindowController::toggle_item_selected(std::size_t item) {
    browser_window::ContactSheet* sheet = active_sheet();
    if (!sheet || item >= sheet->items.size()) return;
    const auto before = rules::selection_flags(*sheet);
    sheet->items[item].selected = !sheet->items[item].selected;
    finish_selection_change(before);
}

}  // namespace reelwarden::ui::browser
