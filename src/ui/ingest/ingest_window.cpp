// Opening and closing the Ingest window.
#include <system_error>

#include "base/logging.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/shell/window_showing.h"

namespace reelwarden::ui {

void IngestUi::show_window(QQuickWindow* shown, const char* what) {
    if (!shown) {
        logging::get("reelwarden::ingest::ui")->error("cannot show {}: no window", what);
        return;
    }
    bring_up(*shown);
}

void IngestUi::open() {
    QQuickWindow* shown = ingest_window();
    if (!shown || !shown->isVisible()) {
        const IngestSettings saved = settings_->ingest;
        apply_options(saved);
        window().set_project_name(QString::fromStdString(saved.project));
        if (saved.last_folder_source)
            last_folder_source_ = std::filesystem::path(*saved.last_folder_source);
        else
            last_folder_source_.reset();
        set_primary_destination(saved.dest_primary ? std::optional<std::filesystem::path>(*saved.dest_primary) : std::nullopt);
        if (!saved.dest_primary && saved.primary_cloud) set_cloud_primary(saved.primary_cloud);
        set_backup_destination(saved.dest_backup ? std::optional<std::filesystem::path>(*saved.dest_backup) : std::nullopt);
        if (!saved.dest_backup && saved.cloud_account) set_cloud_backup(saved.cloud_account);
        std::error_code error;
        const bool keep_source = source_ && std::filesystem::exists(source_->path, error);
        if (!keep_source) {
            source_.reset();
            auto_source_pending_ = saved.source_mode == SourceMode::Disks;
            const auto folder = last_folder_source_;
            const bool usable = saved.source_mode == SourceMode::Folders && folder &&
                                std::filesystem::is_directory(std::filesystem::symlink_status(*folder, error));
            set_source(usable ? std::optional<IngestSource>(IngestSource{.path = *folder}) : std::nullopt);
        }
        refresh();
    }
    window().set_status_text({});
    window().set_busy(false);
    refresh_volumes();
    update_status_line();
    refresh_timer_.start();
    show_window(shown, "the Ingest window");
}

void IngestUi::close_window() {
    if (speed_test_cancel_) speed_test_cancel_->store(true);
    health_target_.reset();
    window().set_health_open(false);
    refresh_timer_.stop();
    if (auto dialog_window = dialog_host_->window()) (*dialog_window)->hide();
    options_snapshot_.reset();
    window().set_options_open(false);
    window().set_template_open(false);
    drop_time_shift_popup();
    if (QQuickWindow* shown = ingest_window()) shown->hide();
}

void IngestUi::close() {
    store_settings();
    close_window();
}

void IngestUi::on_refresh_timer() {
    refresh_volumes();
    update_status_line();
}

}  // namespace reelwarden::ui
