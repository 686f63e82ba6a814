// Inline playback in the contact sheet's cells: the clip behind a cell, and stopping it.
#include "ui/browser/browser_controller.h"

namespace reelwarden::ui::browser {

void BrowserWindowController::start_cell_playback(CellPlayback::ThreadStarter start_thread) {
    cell_player_ = new CellPlayback(
        ui_.cell_playback(), std::move(start_thread),
        [weak = ui_.weak_from_this()](int cell) -> std::optional<CellPlayItem> {
            // The callback holds only a weak pointer, so it doesn't keep the controller alive;
            // once that is gone, no cell has a clip.
            const auto alive = weak.lock();
            return alive ? alive->browser_window().cell_play_item(cell) : std::nullopt;
        },
        ui_.context().get());
}

std::optional<CellPlayItem> BrowserWindowController::cell_play_item(int cell) const {
    const browser_window::ContactSheet* sheet = active_sheet();
    // `cell` is a position in the visible order, not an item index: with visible {4, 7}, cell 1
    // means items[7] and cell 2 gives nothing.
    if (!sheet || cell < 0 || static_cast<std::size_t>(cell) >= sheet->visible.size()) return std::nullopt;
    const project::MediaItem& item = sheet->items[sheet->visible[static_cast<std::size_t>(cell)]];
    if (item.kind != base::MediaKind::Video || item.files.empty()) return std::nullopt;
    return CellPlayItem{item.files.front(), item.duration.value_or(0)};
}

void BrowserWindowController::stop_cell_playback() {
    // Null until start_cell_playback has run, and delete_files calls this without checking.
    if (cell_player_) cell_player_->cell_play_stop();
}

}  // namespace reelwarden::ui::browser
