// The tab bar kept in step with the open sheets; switching, closing and revealing tabs.
#include "base/escaped_name.h"
#include "base/logging.h"
#include "browser_window/filter_bar.h"
#include "browser_window/tab_labels.h"
#include "desktop/file_manager.h"
#include "desktop/qt_text.h"
#include "ui/browser/browser_controller.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"

namespace reelwarden::ui::browser {

// Rebuilds all rows from sheets_, in the same order, so a tab index is also an index into sheets_;
// select_tab, close_tab and reveal_tab rely on that. If active_ matches no sheet, the current tab
// is -1.
void BrowserWindowController::rebuild_tabs() {
    std::vector<std::filesystem::path> folders;
    for (const auto& sheet : sheets_) folders.push_back(sheet.folder);
    const auto labels = rules::tab_labels(folders);
    std::vector<TabRow> rows;
    int current = -1;
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        // The tint is shifted by one so that 0 can mean none: tab_color -1 gives tint 0, tab_color
        // 0 gives tint 1.
        rows.push_back(TabRow{desktop::qt_text(base::escaped_path(sheets_[i].folder)), desktop::qt_text(labels[i]),
                              static_cast<int>(sheets_[i].id), sheets_[i].tab_color + 1});
        if (active_ == sheets_[i].id) current = static_cast<int>(i);
    }
    ui_.window_state().tabs().set_rows(std::move(rows));
    ui_.window_state().set_active_tab(current);
    // Until start-up has run, the stored session must not be overwritten by a half-restored list
    // of tabs.
    if (ui_.started() && sync_session()) save_session_and_settings();
}

// Makes `target` the active sheet, or none when it is empty. The filter bar is filled from the
// sheet's own settings, so each tab brings back its own sort and filters; without a sheet the bar
// keeps its last values.
void BrowserWindowController::activate_view(std::optional<std::uint32_t> target) {
    stop_cell_playback();
    // The loupe stays open only when it already shows an item of the target sheet.
    if (ui_.loupe().loupe_item() && (!target || ui_.loupe().loupe_item()->sheet != *target))
        ui_.loupe().leave_view(true);
    active_ = target;
    if (const browser_window::ContactSheet* sheet = active_sheet()) {
        const auto bar = rules::filter_bar_of(*sheet);
        ui_.browser().set_sort_index(rules::sort_column_choices.index_of(bar.sort_by));
        ui_.browser().set_sort_reverse(bar.reverse);
        ui_.browser().set_filter_mode(rules::show_mode_choices.index_of(bar.show));
        ui_.browser().set_filter_all_checked(sheet->show == rules::ShowMode::All);
        ui_.browser().set_filter_selected_checked(sheet->show == rules::ShowMode::Selected);
        ui_.browser().set_filter_unselected_checked(sheet->show == rules::ShowMode::Unselected);
        ui_.browser().set_rating_filter_active(bar.rating_filter_on);
        ui_.browser().set_label_filter_active(bar.label_filter_on);
        ui_.browser().set_media_filter(rules::type_filter_choices.index_of(bar.type_filter));
        sync_filter_bar();
    }
    // Must follow the change of active_, from which rebuild_tabs finds the current tab and
    // sync_session the active folder.
    rebuild_tabs();
    apply_filter();
}

void BrowserWindowController::select_tab(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sheets_.size()) return;
    // The index is turned into the sheet's id, which stays valid when tabs before it are closed.
    activate_view(sheets_[static_cast<std::size_t>(index)].id);
}

void BrowserWindowController::close_tab(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sheets_.size()) return;
    const std::size_t at = static_cast<std::size_t>(index);
    // Worked out from the count before the erase, but used below as an index into the shortened
    // list.
    const auto successor = rules::close_successor(sheets_.size(), at);
    // Copied now, because after the erase sheets_[at] is the next sheet or past the end.
    const std::uint32_t closed = sheets_[at].id;
    // A listing still running for it finds no sheet, and its result is dropped.
    sheets_.erase(sheets_.begin() + static_cast<std::ptrdiff_t>(at));
    if (ui_.loupe().loupe_item() && ui_.loupe().loupe_item()->sheet == closed) ui_.loupe().leave_view(true);
    // Everything cached or pending for the sheet is dropped by its id. In these keys the id comes
    // first, but in the preview keys it is the second element.
    const auto of_closed = [closed](const auto& entry) { return entry.first.first == closed; };
    ui_.images().thumbs.erase_if(of_closed);
    ui_.images().previews.erase_if([closed](const auto& entry) { return std::get<1>(entry.first) == closed; });
    std::erase_if(peaks_, of_closed);
    std::erase_if(waveform_pending_, [closed](const ItemKey& key) { return key.first == closed; });
    std::erase_if(waveform_missing_, [closed](const ItemKey& key) { return key.first == closed; });
    rebuild_tabs();
    // Closing an inactive tab leaves the view alone. When the active one was closed, active_ names
    // no sheet until this call, which rebuilds the tabs once more with the successor.
    if (active_ == closed) activate_view(successor ? std::optional(sheets_[*successor].id) : std::nullopt);
    ui_.give_memory_back();
}

void BrowserWindowController::reveal_tab(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sheets_.size()) return;
    const std::filesystem::path folder = sheets_[static_cast<std::size_t>(index)].folder;
    // A failure is only logged; the tabs and the view do not depend on it.
    if (const auto shown = desktop::reveal_in_file_manager(folder); !shown)
        base::logging::get("reelwarden::app")->warn("{}", shown.error());
}

}  // namespace reelwarden::ui::browser
