// Opening and closing the Ingest window.
#include <system_error>

#include "base/logging.h"
#include "desktop/qt_text.h"
#include "ui/bg.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/shell/window_showing.h"

namespace reelwarden::ui::ingest {

void IngestUi::show_window(QQuickWindow* shown, const char* what) {
    if (!shown) {
        base::logging::get("reelwarden::ingest::ui")->error("cannot show {}: no window", what);
        return;
    }
    shell::bring_up(*shown);
}

void IngestUi::open() {
    QQuickWindow* shown = ingest_window();
    // The saved settings are loaded only when the window is not on screen. Opening it while it is
    // visible keeps what the user has set and goes straight to the steps below.
    if (!shown || !shown->isVisible()) {
        // A copy, so nothing the setters below do to the settings can change the values still to
        // be read.
        const settings::IngestSettings saved = settings_->ingest;
        options().apply_options(saved);
        window().set_embeds_profiles(settings_->color.embed_in_jpegs);
        window().set_project_name(desktop::qt_text(saved.project));
        source_card().set_last_folder_source(
            saved.last_folder_source ? std::optional<std::filesystem::path>(*saved.last_folder_source) : std::nullopt);
        destinations().set_primary_destination(
            saved.dest_primary ? std::optional<std::filesystem::path>(*saved.dest_primary) : std::nullopt);
        // A saved folder wins over a saved cloud account. The folder setter above runs in either
        // case, with no value when none is saved, and the account follows it.
        if (!saved.dest_primary && saved.primary_cloud) destinations().set_cloud_primary(saved.primary_cloud);
        destinations().set_backup_destination(
            saved.dest_backup ? std::optional<std::filesystem::path>(*saved.dest_backup) : std::nullopt);
        if (!saved.dest_backup && saved.cloud_account) destinations().set_cloud_backup(saved.cloud_account);
        held_folders_.clear();  // the drives may hold other folders now
        choose_opening_source(saved.source_mode);
        refresh();
    }
    // From here on the steps also run for a window already visible: the old status is cleared and
    // a fresh listing asked for. The timer then repeats the listing until close_window stops it.
    window().set_status_text({});
    window().set_busy(false);
    volume_list().refresh_volumes();
    jobs().update_status_line();
    refresh_timer_.start();
    show_window(shown, "the Ingest window");
}

// Whether the source shown before is still there, and the last folder source a folder, is asked in the
// background: either may lie on a drive that does not answer.
void IngestUi::choose_opening_source(settings::SourceMode mode) {
    // Both answers start as false, so a path that was not given counts as not found.
    struct Found {
        bool source_there = false;
        bool folder_usable = false;
    };
    const auto shown = source_card().source();
    // The last folder matters in Folders mode alone; in other modes it is neither checked nor
    // restored.
    const auto folder = mode == settings::SourceMode::Folders ? source_card().last_folder_source() : std::nullopt;
    // Without one, the first listing of the drives may already pick a card.
    if (!shown) volume_list().set_auto_source_pending(mode == settings::SourceMode::Disks);
    // Remembered before the job starts and compared when it ends. If the number differs by then,
    // the source has changed in between and the answer is dropped.
    const std::uint64_t generation = source_card().source_generation();
    bg::spawn(
        shared_from_this(),
        [shown = shown ? std::optional(shown->path) : std::nullopt, folder] {
            // The overloads with an error code do not throw: a path that cannot be asked about
            // counts as missing. symlink_status does not follow links, so a link to a folder is
            // not accepted as a folder.
            std::error_code error;
            return Found{.source_there = shown && std::filesystem::exists(*shown, error),
                         .folder_usable = folder && std::filesystem::is_directory(
                                                        std::filesystem::symlink_status(*folder, error))};
        },
        [generation, mode, folder](IngestUi& ui, bg::Outcome<Found> found) {
            // A source chosen meanwhile stands.
            if (!found || ui.source_card().source_generation() != generation) return;
            IngestSourceCard& card = ui.source_card();
            // The same source is set again with Reading::Again. The card is asked once more, as it
            // may hold no source even if the path exists.
            if (found->source_there && card.source()) {
                card.set_source(card.source(), IngestSourceCard::Reading::Again);
            } else {
                // With the old source gone, Disks mode leaves the choice to the next listing.
                // Otherwise the last folder is used if it is still a folder; folder_usable can be
                // true only when folder holds a value, so reading it is valid.
                card.clear_source();
                ui.volume_list().set_auto_source_pending(mode == settings::SourceMode::Disks);
                card.set_source(found->folder_usable ? std::optional<IngestSource>(IngestSource{.path = *folder})
                                                     : std::nullopt);
            }
            ui.refresh();
        });
}

// Hides the window and ends what belongs to it being open: the health check, the repeated listing
// and the popups. It stores no settings; close() does that first.
void IngestUi::close_window(QWindow* keyboard_to) {
    drive_health().close_health();
    refresh_timer_.stop();
    // The dialog and the window are hidden only if they have been loaded; closing does not create
    // them.
    if (QQuickWindow* dialog_window = dialog_host_->loaded()) dialog_window->hide();
    options().drop_popups();
    time_shift().drop_time_shift_popup();
    if (QQuickWindow* shown = ingest_host_->loaded()) shell::hide_giving_keyboard_back(*shown, keyboard_to);
}

void IngestUi::close() {
    options().store_settings();
    close_window();
}

// Starts the polling once. Further calls while the timer runs leave it alone, so they do not push
// its next tick back.
void IngestUi::wait_for_exiftool() {
    if (exiftool_starting() && !exiftool_timer_.isActive()) exiftool_timer_.start();
}

// Each tick does nothing until exiftool is no longer starting. Then the timer stops, and the
// capture dates and the jobs that waited for it go on.
void IngestUi::on_exiftool_timer() {
    if (exiftool_starting()) return;
    exiftool_timer_.stop();
    source_card_.read_capture_dates();
    jobs_.on_exiftool_settled();
}

// A tick that falls into a listing still running starts no second one, as refresh_volumes turns it
// away.
void IngestUi::on_refresh_timer() {
    volume_list().refresh_volumes();
    jobs().update_status_line();
}

}  // namespace reelwarden::ui::ingest
