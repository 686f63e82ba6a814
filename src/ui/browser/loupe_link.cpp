/*
 * Answers the loupe's requests by passing them on to the browser controller and its window, editor
 * and image parts. It holds no state beyond the controller reference, so each answer reflects the
 * browser at the time of the call. The calls that do more than forward concern the grid: they turn
 * an item's index into its visible position, then refresh rows, scroll or ask for thumbnails.
 */
#include "ui/browser/loupe_link.h"

#include <QQuickWindow>

#include <algorithm>

#include "ui/browser/browser_controller.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"

namespace reelwarden::ui::browser {

ContactSheet* LoupeLink::active_sheet() { return ui_.browser_window().active_sheet(); }

ContactSheet* LoupeLink::sheet_by_id(std::uint32_t id) { return ui_.browser_window().sheet_by_id(id); }

const ContactSheet* LoupeLink::sheet_by_id(std::uint32_t id) const {
    // The member is a non-const reference, so a const method would still reach the non-const
    // overloads; as_const selects the const ones.
    return std::as_const(ui_).browser_window().sheet_by_id(id);
}

CellData LoupeLink::item_cell(const ContactSheet& sheet, std::size_t index) const {
    return std::as_const(ui_).browser_window().item_cell(sheet, index);
}

LineTemplates LoupeLink::cell_line_templates() const {
    return std::as_const(ui_).browser_window().cell_line_templates();
}

bool LoupeLink::result_matches_item(std::uint32_t sheet, std::uint64_t item, const std::filesystem::path& path,
                                    std::uint8_t orientation) const {
    return std::as_const(ui_).browser_window().result_matches_item(sheet, item, path, orientation);
}

void LoupeLink::set_rating(std::vector<std::size_t> items, int stars) {
    ui_.browser_window().set_rating(std::move(items), stars);
}

void LoupeLink::set_colour_label(std::vector<std::size_t> items, std::uint8_t label) {
    ui_.browser_window().set_colour_label(std::move(items), label);
}

void LoupeLink::toggle_item_selected(std::size_t item) { ui_.browser_window().toggle_item_selected(item); }

// Only the active sheet's grid shows cells.
void LoupeLink::item_changed(std::uint32_t sheet, std::size_t item) {
    BrowserWindowController& window = ui_.browser_window();
    if (window.active() != sheet) return;
    // An item that has no visible position has no cell to refresh.
    if (const auto position = rules::visible_position(*window.sheet_by_id(sheet), item)) window.refresh_rows(*position);
}

void LoupeLink::request_thumbnails() {
    BrowserWindowController& window = ui_.browser_window();
    window.request_visible_thumbnails(window.shown_rows());
}

void LoupeLink::cursor_moved() { ui_.browser_window().selection_summary(); }

void LoupeLink::scroll_to_cursor() {
    BrowserWindowController& window = ui_.browser_window();
    const ContactSheet* sheet = window.active_sheet();
    if (!sheet || !sheet->cursor) return;
    if (const auto position = rules::visible_position(*sheet, *sheet->cursor)) {
        // The position counts cells and the grid scrolls by rows: position 11 with 4 columns gives
        // row 2. The maximum guards against dividing by zero while there are no columns.
        ui_.browser().set_scroll_row(static_cast<int>(*position / std::max<std::size_t>(window.columns(), 1)));
        // The request number goes up each time, so a repeated request differs from the last one
        // even when the row is the same.
        ui_.browser().set_scroll_request(ui_.browser().scroll_request() + 1);
        window.request_visible_thumbnails(window.shown_rows());
    }
}

// Also without a window manager to hand the keyboard over.
void LoupeLink::return_to_grid() {
    // A hidden or absent window is not activated, but the grid still gets the focus request.
    if (ui_.window() && ui_.window()->isVisible()) ui_.window()->requestActivate();
    ui_.browser().request_grid_focus();
}

bool LoupeLink::full_screen() const {
    return ui_.window() && ui_.window()->windowStates().testFlag(Qt::WindowFullScreen);
}

void LoupeLink::show_status(const QString& text) { ui_.window_state().set_status_text(text); }

void LoupeLink::flush_metadata_edits() { ui_.sidecar_editor().flush_metadata_edits(); }

void LoupeLink::load_sidecar_editor() { ui_.sidecar_editor().load_sidecar_editor(); }

DecodedImages& LoupeLink::images() { return ui_.images(); }

void LoupeLink::trim_image_memory() { ui_.trim_image_memory(); }

// Turns the controller's optional worker into a plain pointer, null when there is none. The
// controller keeps the worker.
thumbs::PreviewWorker* LoupeLink::preview_worker() { return ui_.preview_worker() ? &*ui_.preview_worker() : nullptr; }

bool LoupeLink::histogram_rgb() const { return ui_.settings().preferences.histogram_rgb; }

void LoupeLink::store_histogram_rgb(bool rgb) {
    // The preference is changed first, so that the save that follows includes it.
    ui_.settings().preferences.histogram_rgb = rgb;
    ui_.browser_window().save_session_and_settings();
}

}  // namespace reelwarden::ui::browser
