// The favourite folders of the side bar: shown sorted by name, added from the active sheet, removed by row.
#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "base/escaped_name.h"
#include "base/path_text.h"
#include "browser_window/favorites.h"
#include "desktop/qt_text.h"
#include "ui/browser/browser_controller.h"
#include "ui/browser/browser_window_state.h"

namespace reelwarden::ui::browser {

void BrowserWindowController::refresh_favorites() {
    // Sorting works on a copy, so the settings keep the order in which favourites were added.
    std::vector<std::filesystem::path> stored(ui_.settings().favorites.begin(), ui_.settings().favorites.end());
    const bool descending = rules::favorites_descending_choices.at(ui_.window_state().favorites_sort()).value_or(false);
    // Kept in step with the rows sent to the side bar: remove_favorite and open_favorite use a row
    // number as an index into this list.
    favorite_rows_ = rules::favorites_in_shown_order(std::move(stored), descending);
    std::vector<FavoriteRow> rows;
    for (const auto& path : favorite_rows_)
        rows.push_back(FavoriteRow{desktop::qt_text(base::escaped_file_name_or_path(path)),
                                   desktop::qt_text(base::escaped_path(path))});
    ui_.window_state().favorite_rows().set_rows(std::move(rows));
}

void BrowserWindowController::add_favorite() {
    const browser_window::ContactSheet* sheet = active_sheet();
    if (!sheet) return;
    const auto& favorites = ui_.settings().favorites;
    // A folder already among the favourites returns here, before anything is saved or redrawn.
    if (std::any_of(favorites.begin(), favorites.end(),
                    [&](const settings::StoredPath& p) { return base::paths_equal(p, sheet->folder); }))
        return;
    ui_.settings().favorites.emplace_back(sheet->folder);
    save_session_and_settings();
    refresh_favorites();
}

void BrowserWindowController::remove_favorite(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= favorite_rows_.size()) return;
    // The row counts in the shown order, so the settings entry is found by path: with B, A stored
    // and A, B shown, row 0 is A, the second entry stored. A copy is taken because
    // refresh_favorites replaces favorite_rows_.
    const std::filesystem::path shown = favorite_rows_[static_cast<std::size_t>(row)];
    std::erase_if(ui_.settings().favorites, [&](const settings::StoredPath& p) { return base::paths_equal(p, shown); });
    save_session_and_settings();
    refresh_favorites();
}

void BrowserWindowController::open_favorite(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= favorite_rows_.size()) return;
    const std::filesystem::path folder = favorite_rows_[static_cast<std::size_t>(row)];
    std::error_code error;
    // With the error code argument a failed lookup gives false instead of throwing, so a folder
    // that can't be reached ends in the status text below and stays a favourite. A folder that
    // opens comes to the front, as `background` is false.
    if (std::filesystem::is_directory(folder, error)) return open_folder(folder, false);
    ui_.window_state().set_status_text(
        desktop::qt_text(fmt::format("{} is not available.", base::escaped_path(folder))));
}

}  // namespace reelwarden::ui::browser
