// The session in the settings: synced at every change of tabs once start-up has run, saved only when it
// changed; restored at start-up; and the thumbnail size, saved once it has rested for half a second.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/escaped_name.h"
#include "base/logging.h"
#include "browser_window/session_rules.h"
#include "ui/browser/browser_controller.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/listing_ahead.h"

namespace reelwarden::ui::browser {

// The comparison must come before the move, which empties `session`. The result only tells whether
// a save is due; writing to disk is left to the caller.
bool BrowserWindowController::sync_session() {
    settings::Session session = rules::session_of(sheets_, active_);
    const bool changed = !(session == ui_.settings().session);
    ui_.settings().session = std::move(session);
    return changed;
}

void BrowserWindowController::save_session_and_settings() {
    ui_.settings().save_or_log(ui_.settings_path(), {"reelwarden::app", false});
}

void BrowserWindowController::restore_session() {
    // A copy, because activate_view below reaches rebuild_tabs, whose sync_session can replace the
    // session in the settings while this one is still being read.
    const settings::Session stored = ui_.settings().session;
    const auto split = rules::split_restorable(stored.folders);
    for (const auto& folder : split.restorable) open_folder(folder, true);
    // The active tab is stored as its folder, since it is looked up among the sheets just opened.
    // If that folder could not be restored, no view is activated here.
    if (stored.active)
        for (const browser_window::ContactSheet& sheet : sheets_)
            if (*stored.active == sheet.folder) {
                activate_view(sheet.id);
                break;
            }
    // Missing folders do not stop the others from opening; they are gathered into one message for
    // both the log and the status row, as in "Not restored, folder not found: /a, /b".
    if (split.missing.empty()) return;
    std::vector<std::string> names;
    for (const auto& folder : split.missing) names.push_back(base::escaped_path(folder));
    const std::string joined = fmt::format("{}", fmt::join(names, ", "));
    base::logging::get("reelwarden::app")->warn("not restored (folder not found): {}", joined);
    show_status_note(fmt::format("Not restored, folder not found: {}", joined));
}

// The path is made absolute first, so the check, the message and the opened sheet all use the same
// folder. A folder that is not found leaves the open tabs as they are.
void BrowserWindowController::open_folder_from_command_line(const std::filesystem::path& folder) {
    const std::filesystem::path absolute = command_line_folder(folder);
    if (!names_a_folder(absolute)) {
        const std::string shown = base::escaped_path(absolute);
        base::logging::get("reelwarden::app")->warn("not opened (folder not found): {}", shown);
        show_status_note(fmt::format("Not opened, folder not found: {}", shown));
        return;
    }
    open_folder(absolute, false);
}

void BrowserWindowController::on_thumb_size() {
    // The preference changes at once and only the write to disk waits for the timer, so a save
    // made meanwhile for another reason already includes the new size.
    ui_.settings().preferences.thumb_size = static_cast<float>(ui_.browser().thumbnail_size());
    thumb_size_timer_->start();
}

}  // namespace reelwarden::ui::browser
