// The loupe's strip: cells only for the positions it shows and eight on each side, refilled when what
// it shows changes and replaced one by one when their items change; the rating and label it sets.
#include <algorithm>

#include "browser_window/cell_text.h"
#include "browser_window/item_marks.h"
#include "desktop/qt_text.h"
#include "loupe_window/loupe_strip.h"
#include "project/media_item.h"
#include "ui/loupe/loupe_controller.h"

namespace reelwarden::ui::loupe {

// Builds the sheet and item key for each position of the strip's window, in strip order. The
// window comes from the same stored range and order size that refresh_strip uses, so the keys
// match the cards it makes. Without a loupe item the list is empty.
std::vector<ItemKey> LoupeController::loupe_strip_keys() const {
    std::vector<ItemKey> keys;
    if (!loupe_item_) return keys;
    const auto window = loupe_window::strip_window(loupe_item_->strip_first, loupe_item_->strip_last,
                                                   loupe_item_->order.size());
    for (std::size_t p = window.begin; p < window.end; ++p)
        keys.emplace_back(loupe_item_->sheet, loupe_item_->order[p]);
    return keys;
}

// Takes the cell by value, so the caller's copy keeps its other lines. The index becomes the
// card's place in the loupe order, neither its row in the model nor its item number.
CellData strip_card(CellData cell, QString line1, int index) {
    cell.line1 = std::move(line1);
    cell.line2.clear();
    cell.line3.clear();
    cell.index = index;
    return cell;
}

CellData LoupeController::strip_cell(const browser_window::ContactSheet& sheet, std::size_t position,
                                     std::size_t item) const {
    // The card reads as the grid's cell does: its first line from the user's templates.
    const auto lines = browser_window::cell_lines(browser_.cell_line_templates(), sheet.items[item]);
    return strip_card(browser_.item_cell(sheet, item), desktop::qt_text(lines[0]), static_cast<int>(position));
}

// Rebuilds all rows from the stored range. If the sheet can no longer be found, the strip is
// emptied instead of keeping old cards.
void LoupeController::refresh_strip() {
    if (!loupe_item_) return;
    LoupeState& loupe = *loupe_item_;
    const auto window = loupe_window::strip_window(loupe.strip_first, loupe.strip_last, loupe.order.size());
    std::vector<CellData> cells;
    if (const browser_window::ContactSheet* sheet = browser_.sheet_by_id(loupe.sheet))
        for (std::size_t p = window.begin; p < window.end; ++p) cells.push_back(strip_cell(*sheet, p, loupe.order[p]));
    // Kept so that strip_changed_cells can turn a position into a model row: with a window
    // beginning at 12, position 15 is row 3.
    loupe.strip_offset = window.begin;
    loupe_->strip_items().set_rows(std::move(cells));
}

// Pairs a model row with a new card for each changed item inside the window; changed items outside
// it are skipped. `changed` holds item numbers, so it is compared with the order's entries and not
// with positions.
std::vector<std::pair<int, CellData>> LoupeController::strip_changed_cells(
    const std::vector<std::size_t>& changed) const {
    std::vector<std::pair<int, CellData>> cells;
    const browser_window::ContactSheet* sheet = loupe_item_ ? browser_.sheet_by_id(loupe_item_->sheet) : nullptr;
    if (!sheet) return cells;
    const LoupeState& loupe = *loupe_item_;
    const auto window = loupe_window::strip_window(loupe.strip_first, loupe.strip_last, loupe.order.size());
    for (std::size_t p = window.begin; p < window.end; ++p)
        if (std::ranges::find(changed, loupe.order[p]) != changed.end())
            cells.emplace_back(static_cast<int>(p - loupe.strip_offset), strip_cell(*sheet, p, loupe.order[p]));
    return cells;
}

void LoupeController::loupe_on_strip_scrolled(int first, int last) {
    const auto [shown_first, shown_last] = loupe_window::strip_report(first, last);
    // The same range reported again ends here, without rebuilding cards or requesting thumbnails.
    if (!loupe_item_ || (loupe_item_->strip_first == shown_first && loupe_item_->strip_last == shown_last)) return;
    // The range must be stored before the refresh, which reads it back to find its window.
    loupe_item_->strip_first = shown_first;
    loupe_item_->strip_last = shown_last;
    refresh_strip();
    browser_.request_thumbnails();
}

// The strip's marks act on its one item, selected or not.
void LoupeController::rate_loupe_item(int position, int stars) {
    if (position < 0 || !loupe_item_ || static_cast<std::size_t>(position) >= loupe_item_->order.size()) return;
    // Stars outside the scale are clamped: 7 becomes 5 and -1 becomes 0.
    browser_.set_rating({loupe_item_->order[static_cast<std::size_t>(position)]}, std::clamp(stars, 0, 5));
}

void LoupeController::cycle_loupe_item_label(int position) {
    if (position < 0 || !loupe_item_ || static_cast<std::size_t>(position) >= loupe_item_->order.size()) return;
    const browser_window::ContactSheet* sheet = browser_.sheet_by_id(loupe_item_->sheet);
    const std::size_t item = loupe_item_->order[static_cast<std::size_t>(position)];
    // The order's entry is an index into the sheet's items, so it is checked before the current
    // label is read to find the next one.
    if (!sheet || item >= sheet->items.size()) return;
    browser_.set_colour_label({item}, browser_window::next_label(sheet->items[item].color_label));
}

}  // namespace reelwarden::ui::loupe
