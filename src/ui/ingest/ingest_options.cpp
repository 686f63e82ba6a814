// The transfer options as window values, the stored settings, and the naming-template popup.
#include <algorithm>

#include "base/logging.h"
#include "plan/template_rows.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/templates/templates_ui.h"

namespace reelwarden::ui {
namespace {

MediaTemplate& template_of_kind(IngestSettings& settings, int kind) {
    const int clamped = std::clamp(kind, 0, 2);
    return clamped == 0 ? settings.templates.photos : clamped == 1 ? settings.templates.video : settings.templates.audio;
}

}  // namespace

IngestSettings IngestUi::collect_settings() const {
    IngestWindowState& w = window();
    const IngestSettings& stored = settings_->ingest;
    IngestSettings collected;
    if (source_ && !source_->volume) {
        collected.source_mode = SourceMode::Folders;
        collected.last_folder_source = source_->path;
    } else {
        collected.source_mode = SourceMode::Disks;
        if (last_folder_source_) collected.last_folder_source = *last_folder_source_;
    }
    if (primary_) collected.dest_primary = *primary_;
    if (backup_) collected.dest_backup = *backup_;
    collected.templates = stored.templates;
    collected.project = w.project_name().trimmed().toStdString();
    collected.incremental = w.incremental();
    collected.verification = w.verification() == 0 ? Verification::Transfer
                             : w.verification() == 1 ? Verification::Source
                                                     : Verification::SourceAndDestination;
    collected.types = {.photos = w.copy_photos(), .video = w.copy_video(), .audio = w.copy_audio()};
    collected.filter = w.photo_filter() == 1 ? PhotoFilter::Raw : w.photo_filter() == 2 ? PhotoFilter::Jpeg : PhotoFilter::Both;
    collected.locked = w.locked_filter() == 1 ? LockedFilter::Locked
                       : w.locked_filter() == 2 ? LockedFilter::Unlocked
                                                : LockedFilter::Both;
    collected.apply_template = w.apply_template();
    collected.open_mode = w.open_mode() == 1 ? OpenMode::DontOpen : OpenMode::AfterIngest;
    collected.open_in_background = w.open_in_background();
    collected.unmount_after = w.unmount_after();
    collected.recent_dests = stored.recent_dests;
    collected.presets = stored.presets;
    collected.cloud_account = cloud_backup_;
    collected.primary_cloud = cloud_primary_;
    return collected;
}

void IngestUi::apply_options(const IngestSettings& from) {
    IngestWindowState& w = window();
    w.set_incremental(from.incremental);
    w.set_verification(static_cast<int>(from.verification));
    w.set_copy_photos(from.types.photos);
    w.set_copy_video(from.types.video);
    w.set_copy_audio(from.types.audio);
    w.set_photo_filter(from.filter == PhotoFilter::Raw ? 1 : from.filter == PhotoFilter::Jpeg ? 2 : 0);
    w.set_locked_filter(static_cast<int>(from.locked));
    w.set_apply_template(from.apply_template);
    w.set_open_mode(from.open_mode == OpenMode::DontOpen ? 1 : 0);
    w.set_open_in_background(from.open_in_background);
    w.set_unmount_after(from.unmount_after);
}

void IngestUi::store_settings() {
    IngestSettings collected = collect_settings();
    copy_ingest_options(collected, settings_->ingest);
    settings_->ingest = std::move(collected);
    save_settings();
}

void IngestUi::save_settings() {
    if (!settings_path_) return;
    if (auto saved = settings_->save(*settings_path_); !saved)
        logging::get("reelwarden::ingest::ui")->error("cannot save settings: {}", saved.error());
}

void IngestUi::open_options() {
    options_snapshot_ = collect_settings();
    refresh();
    window().set_options_open(true);
}

void IngestUi::close_options(bool keep) {
    const auto snapshot = std::exchange(options_snapshot_, std::nullopt);
    if (!keep && snapshot) apply_options(*snapshot);
    window().set_options_open(false);
    refresh();
}

void IngestUi::revert_options() {
    apply_options(IngestSettings(settings_->ingest));
    refresh();
}

void IngestUi::save_options_as_defaults() {
    copy_ingest_options(settings_->ingest, collect_settings());
    save_settings();
    refresh();
}

void IngestUi::toggle_media_type(int kind) {
    IngestWindowState& w = window();
    if (kind == 0)
        w.set_copy_photos(!w.copy_photos());
    else if (kind == 1)
        w.set_copy_video(!w.copy_video());
    else
        w.set_copy_audio(!w.copy_audio());
    store_settings();
    refresh();
}

void IngestUi::media_types_all(const QString& which) {
    IngestWindowState& w = window();
    const bool all = which == QStringLiteral("all");
    w.set_copy_photos(true);
    w.set_copy_video(all);
    w.set_copy_audio(all);
    store_settings();
    refresh();
}

void IngestUi::open_template(int kind) {
    const MediaTemplate stored = template_of_kind(settings_->ingest, kind);
    window().set_template_kind(kind);
    window().set_template_row(TemplateRowValue(media_template_to_row(stored)));
    ingest_host_->globals().template_samples().raise_revision();
    window().set_template_open(true);
}

void IngestUi::reset_template() {
    const int kind = std::clamp(window().template_kind(), 0, 2);
    window().set_template_row(TemplateRowValue(media_template_to_row(templates_ui::builtin_media_template(kind))));
}

void IngestUi::close_template(bool accept) {
    const TemplateRow row = window().template_row().row();
    if (accept && template_row_is_valid(row)) {
        MediaTemplate& stored = template_of_kind(settings_->ingest, window().template_kind());
        stored = media_template_from_row(row, stored.counter, stored.counter_digits);
        save_settings();
    }
    window().set_template_open(false);
    refresh();
}

}  // namespace reelwarden::ui
