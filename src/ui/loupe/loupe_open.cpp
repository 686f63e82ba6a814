// Opening the loupe on the active sheet: the order it walks is the sheet's visible order of that
// moment, the strip is filled around the start and its thumbnails are asked for before the grid's.
#include "browser_window/contact_sheet.h"
#include "browser_window/selection.h"
#include "loupe_window/loupe_strip.h"
#include "ui/loupe/loupe_controller.h"

namespace reelwarden::ui::loupe {

void LoupeController::open_loupe(int position) {
    browser_.flush_metadata_edits();  // an edit of the item shown before is saved first
    browser_window::ContactSheet* sheet = browser_.active_sheet();
    if (!sheet) return;
    std::size_t start = 0;
    if (position >= 0) {
        start = static_cast<std::size_t>(position);
    } else if (sheet->cursor) {
        start = browser_window::visible_position(*sheet, *sheet->cursor).value_or(0);
    }
    if (start >= sheet->visible.size()) return;
    // The window is built on the first opening, before the item is set: its strip reports the range it
    // shows as it loads. Should it fail, showing it says so.
    (void)services_.host->window();
    sheet->cursor = sheet->visible[start];
    browser_.cursor_moved();
    loupe_->set_zoom_enabled(false);  // the loupe opens on its item fitted

    loupe_->strip_items().set_rows({});
    loupe_->set_item_count(static_cast<int>(sheet->visible.size()));
    const auto [strip_first, strip_last] = loupe_window::opening_strip_range(start);
    loupe_item_ = LoupeState{.order = sheet->visible,
                             .position = start,
                             .sheet = sheet->id,
                             .strip_first = strip_first,
                             .strip_last = strip_last,
                             .strip_offset = 0};
    show_item();
    refresh_strip();
    show_loupe_window();
    Q_EMIT loupe_->scroll_strip_to_current();
    browser_.request_thumbnails();
}

}  // namespace reelwarden::ui::loupe
