// Settings export and import, and the cache measures and emptying of the Files & cache page.
#include "ui/preferences/prefs.h"

#include "base/logging.h"
#include "desktop/qt_text.h"
#include "settings/import.h"
#include "ui/bg.h"
#include "ui/shell/file_dialogs.h"

namespace reelwarden::ui::preferences {
namespace {

auto log() { return base::logging::get("reelwarden::prefs"); }

}  // namespace

// The dialog needs a window to open over; without one the request is dropped.
void Prefs::start_export() {
    QQuickWindow* over = window();
    if (!over) return;
    // The answer arrives through a callback, possibly after the controller is gone. The weak
    // pointer keeps a waiting dialog from prolonging its life, and an empty `file` means that
    // there is nothing to write.
    services.file_dialog(shell::export_settings_dialog(*over),
                         [weak = weak_from_this()](std::optional<std::filesystem::path> file) {
                             const auto self = weak.lock();
                             if (self && file) self->export_settings_to(*file);
                         });
}

void Prefs::export_settings_to(const std::filesystem::path& file) {
    // Built from the stored settings and the window, so edits not yet applied are exported too,
    // while `*settings_` itself stays as it was.
    const settings::Settings shown = settings_from_window(*settings_);
    if (auto saved = shown.save(file); !saved) {
        if (services.message) services.message(shell::settings_not_exported_message(file, saved.error()));
        return;
    }
    log()->info("settings exported to {}", file.string());
}

void Prefs::start_import() {
    QQuickWindow* over = window();
    if (!over) return;
    services.file_dialog(shell::import_settings_dialog(*over),
                         [weak = weak_from_this()](std::optional<std::filesystem::path> file) {
                             const auto self = weak.lock();
                             if (self && file) self->import_settings_file(*file);
                         });
}

// The file is read in full before the user is asked, so an unreadable one is reported without a
// confirmation and the current settings stay in force until the answer is yes.
void Prefs::import_settings_file(const std::filesystem::path& file) {
    auto imported = settings::import_settings(file);
    if (!imported) {
        const std::string reason = settings::describe(imported.error());
        log()->warn("cannot import {}: {}", file.string(), reason);
        if (services.message) services.message(shell::settings_not_imported_message(file, reason));
        return;
    }
    // With nobody to confirm, the import is dropped and not carried out unasked.
    if (!services.confirm) return;
    services.confirm(shell::import_settings_confirmation(file),
                     [weak = weak_from_this(), settings = std::move(*imported), file](bool confirmed) mutable {
                         // The lambda is mutable because the settings are moved out of it, so it
                         // can deliver them only once.
                         const auto self = weak.lock();
                         if (self && confirmed) self->replace_settings(std::move(settings), file);
                     });
}

// The order matters. The connections are compared with the old accounts, so that must come before
// the assignment overwrites them. The assignment goes into the shared object, which lets its other
// holders see the new values, and populate() comes last to fill the window from them.
void Prefs::replace_settings(settings::Settings imported, const std::filesystem::path& file) {
    // Only an account that was connected as it stands stays connected; the checks of this run are void.
    preferences_window::keep_known_connections(imported.cloud.accounts, settings_->cloud.accounts);
    *settings_ = std::move(imported);
    checks_.clear();
    accounts_changed();
    if (on_applied_) on_applied_();
    populate();
    log()->info("settings imported from {}", file.string());
}

// With `empty` false the job only measures. The busy flag turns away a second request until the
// first has reported.
void Prefs::empty_disk_cache(bool empty) {
    const std::shared_ptr<thumbs::DiskCache> cache = disk_cache_;
    if (!cache || state_->disk_cache_busy()) return;
    // Taken before the interim text replaces it, so that a failed job can put the last known
    // status back.
    const QString before = state_->disk_cache_status();
    state_->set_disk_cache_busy(true);
    if (empty) state_->set_disk_cache_status(QStringLiteral("Emptying…"));
    // The work gets its own copies of the job and the cache pointer and does not touch the
    // controller; the window state is changed only in the second function.
    bg::spawn(
        shared_from_this(), [job = services.disk_cache_job, cache, empty] { return job(cache, empty); },
        [before](Prefs& self, bg::Outcome<thumbs::DiskCacheReport> outcome) {
            self.state_->set_disk_cache_busy(false);
            self.state_->set_disk_cache_status(outcome ? desktop::qt_text(thumbs::disk_cache_status_text(*outcome))
                                                       : before);
        });
}

// Has its own busy flag, so both caches can be worked on at once. No interim text is set, and
// therefore a failed job simply leaves the old status standing.
void Prefs::empty_sort_cache(bool empty) {
    const std::shared_ptr<thumbs::sort_cache::SortCache> cache = sort_cache_;
    if (!cache || state_->sort_cache_busy()) return;
    state_->set_sort_cache_busy(true);
    bg::spawn(
        shared_from_this(), [job = services.sort_cache_job, cache, empty] { return job(cache, empty); },
        [empty](Prefs& self, bg::Outcome<std::uint64_t> outcome) {
            // Cleared on failure as well, otherwise the cache could not be measured or emptied
            // again.
            self.state_->set_sort_cache_busy(false);
            if (outcome)
                self.state_->set_sort_cache_status(
                    desktop::qt_text(thumbs::sort_cache::sort_cache_status_text(empty, *outcome)));
        });
}

}  // namespace reelwarden::ui::preferences
