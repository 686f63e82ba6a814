// Deleting the selected items with their sidecars: the items leave the sheet at once, a background task
// removes the files, and items that still have files come back with a dialog that lists the failures.
#include <system_error>

#include "base/escaped_name.h"
#include "base/logging.h"
#include "base/path_text.h"
#include "browser_window/delete_paths.h"
#include "desktop/trash.h"
#include "platform/desktop_words.h"
#include "ui/bg.h"
#include "ui/browser/browser_controller.h"

namespace reelwarden::ui::browser {

namespace {

namespace fs = std::filesystem;
using Failures = std::vector<std::pair<fs::path, std::string>>;

bool gone(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::not_found;
}

// Every path is tried; one that is gone afterwards counts as removed, whatever the removal said.
Failures delete_files_job(const std::vector<fs::path>& paths, bool to_bin) {
    Failures failures;
    for (const fs::path& path : paths) {
        std::string error;
        if (to_bin) {
            const auto moved = desktop::move_to_trash(path);
            if (moved) continue;
            error = moved.error();
        } else {
            std::error_code removal;
            if (fs::remove(path, removal) || !removal) continue;
            error = removal.message();
        }
        if (!gone(path)) failures.emplace_back(path, std::move(error));
    }
    return failures;
}

// A file whose metadata can still be read.
bool still_there(const fs::path& path) {
    std::error_code error;
    (void)fs::symlink_status(path, error);
    return !error;
}

}  // namespace

void BrowserWindowController::delete_selected() {
    const browser_window::ContactSheet* sheet = active_sheet();
    if (!sheet) return;
    std::set<std::size_t> chosen;
    for (const std::size_t index : sheet->visible)
        if (sheet->items[index].selected) chosen.insert(index);
    if (chosen.empty()) return;
    const std::uint32_t id = sheet->id;
    if (ui_.settings().preferences.delete_to_bin) return delete_files(id, chosen, true);
    const std::size_t files = rules::delete_paths(sheet->items, chosen).size();
    ui_.dialogs().confirm(shell::delete_confirmation(chosen.size(), files),
                          [weak = ui_.weak_from_this(), id, chosen](bool confirmed) {
                              if (const auto app = weak.lock(); app && confirmed)
                                  app->browser_window().delete_files(id, chosen, false);
                          });
}

void BrowserWindowController::delete_files(std::uint32_t id, const std::set<std::size_t>& chosen, bool to_bin) {
    browser_window::ContactSheet* sheet = sheet_by_id(id);
    if (!sheet || chosen.empty() || *chosen.rbegin() >= sheet->items.size()) return;
    ui_.sidecar_editor().forget_items(id, chosen);
    if (ui_.loupe().loupe_item() && ui_.loupe().loupe_item()->sheet == id) ui_.loupe().leave_view(true);
    // Writes queued before the delete (a rating, an edit) end first, so their sidecars go with their items.
    if (ui_.xmp_writer()) ui_.xmp_writer()->flush();
    std::vector<fs::path> paths = rules::delete_paths(sheet->items, chosen);
    auto removal = rules::remove_items(*sheet, chosen);
    stop_cell_playback();
    drop_sheet_images(id, removal.new_index);
    ui_.sidecar_editor().items_moved(id, removal.new_index);
    apply_filter();
    bg::spawn(
        ui_.shared_from_this(), [paths = std::move(paths), to_bin] { return delete_files_job(paths, to_bin); },
        [id, to_bin, removed = std::move(removal.removed)](BrowserController& app,
                                                           bg::Outcome<Failures> outcome) mutable {
            // A task that threw has been logged; its items stay out of the sheet.
            if (outcome) app.browser_window().on_files_deleted(id, std::move(removed), to_bin, *outcome);
        });
}

void BrowserWindowController::drop_sheet_images(std::uint32_t id, const rules::NewIndices& new_index) {
    for (auto& [key, entry] : ui_.images().thumbs.take_if([id](const auto& held) { return held.first.first == id; }))
        if (key.second < new_index.size() && new_index[key.second])
            ui_.images().thumbs.put({id, *new_index[key.second]}, std::move(entry));
    rules::rekey_items(peaks_, id, new_index);
    rules::rekey_items(waveform_missing_, id, new_index);
    // A pending waveform's answer names the old index and is dropped; the cell must be able to ask again.
    std::erase_if(waveform_pending_, [id](const ItemKey& key) { return key.first == id; });
    ui_.images().previews.erase_if([id](const auto& entry) { return std::get<1>(entry.first) == id; });
}

void BrowserWindowController::on_files_deleted(std::uint32_t id, std::vector<project::MediaItem> removed, bool to_bin,
                                               const Failures& failures) {
    if (failures.empty()) {
        show_status_note(rules::deleted_note(removed.size(), to_bin, platform::to_the_trash_words));
        return;
    }
    const auto log = base::logging::get("reelwarden::app");
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& [path, error] : failures) {
        log->error("cannot delete {}: {}", base::escaped_path(path), error);
        lines.emplace_back(base::escaped_file_name_or_path(path), error);
    }
    std::vector<project::MediaItem> restored;
    for (project::MediaItem& item : removed) {
        std::erase_if(item.files, [](const fs::path& file) { return !still_there(file); });
        if (!item.files.empty()) restored.push_back(std::move(item));
    }
    const std::size_t restored_count = restored.size();
    if (browser_window::ContactSheet* sheet = sheet_by_id(id)) {
        for (project::MediaItem& item : restored) sheet->items.push_back(std::move(item));
        rules::filter_and_sort(*sheet);
        if (active_ == id) apply_filter();
    }
    ui_.dialogs().message(shell::photos_not_deleted_message(restored_count, removed.size(), lines));
}

}  // namespace reelwarden::ui::browser
