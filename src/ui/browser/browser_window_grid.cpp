// The grid of the active sheet: the filter bar's state, the rows of cells, one cell refreshed in place.

#include <QList>

#include <chrono>

#include "browser_window/filter_bar.h"
#include "browser_window/status_text.h"
#include "desktop/qt_text.h"
#include "project/media_item.h"
#include "ui/browser/browser_controller.h"
#include "ui/browser/browser_state.h"
#include "ui/media_type_enum.h"

namespace reelwarden::ui::browser {

namespace {

// How long a note stays in the status row, and how long the thumbnail size rests before it is saved.
constexpr std::chrono::seconds status_note_shown_for{15};
constexpr std::chrono::milliseconds thumbnail_size_saved_after{500};

// The braces fill rules::FilterBar by position, so this order must match the struct's members. The
// two active flags stand side by side, rating before label; swapped, they would still compile and
// switch on the wrong filter.
rules::FilterBar read_filter_bar(const BrowserState& bar) {
    return {rules::sort_column_at(bar.sort_index()),
            bar.sort_reverse(),
            rules::show_mode_at(bar.filter_mode()),
            bar.rating_filter_active(),
            bar.label_filter_active(),
            rules::type_filter_at(bar.media_filter())};
}

QList<bool> choice_list(const rules::Choices& choices) { return QList<bool>(choices.begin(), choices.end()); }

}  // namespace

// Both timers are children of the context object, so Qt deletes them with it and nothing here has
// to. Each is single-shot, and starting one that already runs begins its interval again, so a
// burst of changes ends in one timeout after the last of them.
BrowserWindowController::BrowserWindowController(BrowserController& ui) : ui_(ui) {
    status_timer_ = new QTimer(ui_.context().get());
    status_timer_->setSingleShot(true);
    status_timer_->setInterval(status_note_shown_for);
    thumb_size_timer_ = new QTimer(ui_.context().get());
    thumb_size_timer_->setSingleShot(true);
    thumb_size_timer_->setInterval(thumbnail_size_saved_after);
}

browser_window::ContactSheet* BrowserWindowController::active_sheet() {
    return active_ ? sheet_by_id(*active_) : nullptr;
}

// Casting away const picks the other overload; without the cast this would call itself without
// end. The lookup changes nothing, so the cast is sound.
const browser_window::ContactSheet* BrowserWindowController::active_sheet() const {
    return const_cast<BrowserWindowController*>(this)->active_sheet();
}

// The pointer goes into sheets_ itself, so it must not be kept across anything that adds or
// removes a sheet. Background jobs carry the id instead and look the sheet up again when they
// return; null then means that its tab was closed.
browser_window::ContactSheet* BrowserWindowController::sheet_by_id(std::uint32_t id) {
    for (auto& sheet : sheets_)
        if (sheet.id == id) return &sheet;
    return nullptr;
}

const browser_window::ContactSheet* BrowserWindowController::sheet_by_id(std::uint32_t id) const {
    return const_cast<BrowserWindowController*>(this)->sheet_by_id(id);
}

browser_window::VisibleRows BrowserWindowController::shown_rows() const {
    return browser_window::VisibleRows::from_view(ui_.browser().first_visible_row(), ui_.browser().end_visible_row());
}

// The order matters: the bar's state goes into the sheet, filter_and_sort works out the visible
// items from it, and apply_filter builds the cells from those. Any flag of the bar must therefore
// be set before this is called. With no active sheet, apply_filter still runs and empties the
// grid.
void BrowserWindowController::reset_model() {
    stop_cell_playback();
    if (browser_window::ContactSheet* sheet = active_sheet()) {
        rules::take_filter_bar(*sheet, read_filter_bar(ui_.browser()));
        rules::filter_and_sort(*sheet);
    }
    apply_filter();
}

LineTemplates BrowserWindowController::cell_line_templates() const {
    return rules::cell_line_templates(ui_.settings().preferences.cell_lines, ui_.settings().cell_rows,
                                      ui_.settings().video_rows, ui_.settings().audio_rows);
}

CellData BrowserWindowController::cell_data(const browser_window::ContactSheet& sheet, std::size_t position,
                                            const LineTemplates& templates) const {
    const std::size_t index = sheet.visible[position];
    CellData cell = item_cell(sheet, index);
    const auto lines = rules::cell_lines(templates, sheet.items[index]);
    cell.line1 = desktop::qt_text(lines[0]);
    cell.line2 = desktop::qt_text(lines[1]);
    cell.line3 = desktop::qt_text(lines[2]);
    cell.index = static_cast<int>(position);
    return cell;
}

// `index` counts all the sheet's items. Thumbnails and peaks are kept under the sheet's id and
// this index, so sorting or filtering leaves them valid, but removing items shifts the indexes and
// the stored pictures have to be moved along. An item with no picture or peaks yet simply leaves
// its flag unset.
CellData BrowserWindowController::item_cell(const browser_window::ContactSheet& sheet, std::size_t index) const {
    const project::MediaItem& item = sheet.items[index];
    const ItemKey key{sheet.id, index};
    CellData cell;
    if (const ThumbEntry* thumb = ui_.images().thumbs.find(key)) {
        cell.thumbnail = thumb->image;
        cell.has_thumbnail = true;
    }
    if (const auto peaks = peaks_.find(key); peaks != peaks_.end()) {
        cell.peaks = QList<float>(peaks->second->begin(), peaks->second->end());
        cell.has_peaks = true;
    }
    cell.name = desktop::qt_text(project::file_name_string(item));
    cell.extension = desktop::qt_text(rules::item_extensions_text(item.files));
    cell.duration = desktop::qt_text(rules::duration_text(item.duration));
    cell.kind = media_type_enum::of(base::media_type_of(item.kind));
    cell.circled = rules::shows_circled(item);
    cell.color_label = item.color_label;
    cell.rating = item.rating;
    cell.selected = item.selected;
    return cell;
}

// Rebuilds every row from sheet->visible without filtering or sorting again, so that list must be
// up to date beforehand. Ten visible items in four columns give rows of 4, 4 and 2 cells. Without
// an active sheet the grid gets no rows and the counts are zero.
void BrowserWindowController::apply_filter() {
    const LineTemplates templates = cell_line_templates();
    const browser_window::ContactSheet* sheet = active_sheet();
    QList<CellRowModel*> rows;
    std::array<int, 4> counts{0, 0, 0, 0};
    if (sheet) {
        // At least one column: a step of 0 would keep `start` where it is and the loop would never
        // end.
        const std::size_t n = std::max<std::size_t>(columns_, 1);
        for (std::size_t start = 0; start < sheet->visible.size(); start += n) {
            QList<CellData> cells;
            for (std::size_t p = start; p < std::min(start + n, sheet->visible.size()); ++p)
                cells.push_back(cell_data(*sheet, p, templates));
            rows.push_back(new CellRowModel(cells));
        }
        counts = rules::kind_counts(*sheet);
    }
    ui_.browser().rows()->set_rows(rows);
    ui_.browser().set_loading(sheet && sheet->loading);
    // The error is looked at before the empty list, because a folder that couldn't be read has no
    // items either and would otherwise be reported as empty.
    QString empty = QStringLiteral("Nothing matches the filter.");
    if (sheet && sheet->error)
        empty = QStringLiteral("Couldn't read this folder: %1").arg(desktop::qt_text(*sheet->error));
    else if (sheet && sheet->items.empty())
        empty = QStringLiteral("Nothing in this folder.");
    ui_.browser().set_empty_text(empty);
    ui_.browser().set_kind_counts(QList<int>(counts.begin(), counts.end()));
    selection_summary();
    request_visible_thumbnails(shown_rows());
}

// The choices come from the sheet, but whether a filter is active is read back from the bar for
// its caption. A caller that changes the active flag has to do so before calling this, as the
// toggle and the reset below do.
void BrowserWindowController::sync_filter_bar() {
    const browser_window::ContactSheet* sheet = active_sheet();
    if (!sheet) return;
    ui_.browser().set_rating_filter_states(choice_list(sheet->rating_choices));
    ui_.browser().set_label_filter_states(choice_list(sheet->label_choices));
    ui_.browser().set_rating_filter_caption(desktop::qt_text(
        rules::filter_caption(rules::MenuKind::Rating, ui_.browser().rating_filter_active(), sheet->rating_choices)));
    ui_.browser().set_label_filter_caption(desktop::qt_text(
        rules::filter_caption(rules::MenuKind::Label, ui_.browser().label_filter_active(), sheet->label_choices)));
}

// The rules change the sheet's choices and say what follows: nothing at all, a full reset of this
// one menu, or a filter to switch on. In the last case the flag is set first, since both the
// caption and reset_model read it from the bar.
void BrowserWindowController::toggle_filter_choice(bool rating, int index) {
    browser_window::ContactSheet* sheet = active_sheet();
    if (index < 0 || !sheet) return;
    const auto kind = rating ? rules::MenuKind::Rating : rules::MenuKind::Label;
    switch (rules::toggle_filter_choice(*sheet, kind, index)) {
        case rules::ChoiceOutcome::Nothing: return;
        case rules::ChoiceOutcome::ShowEverything: return reset_filter_choices(rating);
        case rules::ChoiceOutcome::FilterOn: break;
    }
    if (rating)
        ui_.browser().set_rating_filter_active(true);
    else
        ui_.browser().set_label_filter_active(true);
    sync_filter_bar();
    reset_model();
}

// Only the one menu is reset; the other keeps its choices and its flag. The bar's flag is cleared
// even when no sheet is active.
void BrowserWindowController::reset_filter_choices(bool rating) {
    if (browser_window::ContactSheet* sheet = active_sheet())
        (rating ? sheet->rating_choices : sheet->label_choices) = rules::all_choices;
    if (rating)
        ui_.browser().set_rating_filter_active(false);
    else
        ui_.browser().set_label_filter_active(false);
    sync_filter_bar();
    reset_model();
}

// Zero and negative counts become one column. An unchanged count returns early, so a resize that
// doesn't alter the number of columns costs no rebuild. The visible items and their order stay as
// they are, so apply_filter is enough.
void BrowserWindowController::set_columns(int count) {
    const std::size_t value = count >= 2 ? static_cast<std::size_t>(count) : 1;
    if (value == columns_) return;
    columns_ = value;
    apply_filter();
}

// Replaces one cell and leaves the other rows alone. The sheet can be ahead of the grid: a folder
// listed before the window's first frame has its items before any row is made. A row or column
// that isn't there is therefore skipped; the next apply_filter draws the cell anyway.
void BrowserWindowController::refresh_rows(std::size_t position) {
    const browser_window::ContactSheet* sheet = active_sheet();
    if (!sheet || position >= sheet->visible.size()) return;
    const auto place = rules::grid_place(position, columns_);
    CellRowModel* row = ui_.browser().rows()->row(static_cast<int>(place.row));
    if (!row || static_cast<int>(place.column) >= row->rowCount()) return;
    row->set_cell(static_cast<int>(place.column), cell_data(*sheet, position, cell_line_templates()));
}

}  // namespace reelwarden::ui::browser
