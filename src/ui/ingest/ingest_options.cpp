// The transfer options as window values, the stored settings, and the naming-template popup.
#include <algorithm>

#include "base/media_type.h"
#include "desktop/qt_text.h"
#include "settings/choices.h"
#include "template_editor/template_rows.h"
#include "ui/ingest/ingest_handlers.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/templates/templates_ui.h"

namespace reelwarden::ui::ingest {
namespace {

// Returns a reference into `settings`, so close_template can assign through it; open_template
// takes a copy instead.
settings::MediaTemplate& template_of_kind(settings::IngestSettings& settings, int kind) {
    return base::of_type(settings.templates, base::media_type_nearest(kind));
}

}  // namespace

// Connects the window's and the dialog's signals to the methods here. Each handler is given only a
// weak pointer to the controller, so the connections alone don't have to keep it alive.
void IngestOptions::install_handlers(IngestWindowState& w, MetadataTemplateDialogState& dialog,
                                     const std::weak_ptr<IngestUi>& self) {
    w.on_toggle_media_type = weakly(self, &IngestUi::options, &IngestOptions::toggle_media_type);
    w.on_media_types_all = weakly(self, &IngestUi::options, &IngestOptions::media_types_all);
    w.on_open_options = weakly(self, &IngestUi::options, &IngestOptions::open_options);
    w.on_close_options = weakly(self, &IngestUi::options, &IngestOptions::close_options);
    w.on_apply_options = weakly(self, &IngestUi::options, &IngestOptions::save_options_as_defaults);
    w.on_revert_options = weakly(self, &IngestUi::options, &IngestOptions::revert_options);
    w.on_edit_metadata_template = weakly(self, &IngestUi::options, &IngestOptions::show_metadata_template_dialog);
    w.on_edit_template = weakly(self, &IngestUi::options, &IngestOptions::open_template);
    w.on_template_default = weakly(self, &IngestUi::options, &IngestOptions::reset_template);
    w.on_close_template = weakly(self, &IngestUi::options, &IngestOptions::close_template);
    dialog.on_done = weakly(self, &IngestUi::options, &IngestOptions::metadata_template_done);
    dialog.on_close = weakly(self, &IngestUi::options, &IngestOptions::metadata_template_close);
}

// Builds a complete settings value from what the window, the source card and the destinations hold
// now, changing nothing. What the window has no value for here is carried over from the stored
// settings, so the result can replace them as a whole.
settings::IngestSettings IngestOptions::collect_settings() const {
    IngestWindowState& w = ui_.window();
    const settings::IngestSettings& stored = ui_.settings().ingest;
    settings::IngestSettings collected;
    // A source without a volume is a plain folder and becomes the last folder itself. With a
    // volume, or with no source at all, the mode is Disks and the folder remembered by the source
    // card is kept.
    if (source_card_.source() && !source_card_.source()->volume) {
        collected.source_mode = settings::SourceMode::Folders;
        collected.last_folder_source = source_card_.source()->path;
    } else {
        collected.source_mode = settings::SourceMode::Disks;
        if (source_card_.last_folder_source()) collected.last_folder_source = *source_card_.last_folder_source();
    }
    if (destinations_.primary()) collected.dest_primary = *destinations_.primary();
    if (destinations_.backup()) collected.dest_backup = *destinations_.backup();
    // Templates, like the recent destinations and presets below, come from the stored settings;
    // left out, they would be lost when store_settings replaces the lot.
    collected.templates = stored.templates;
    collected.project = desktop::utf8_text(w.project_name().trimmed());
    collected.incremental = w.incremental();
    // The window holds choices as indexes; one that matches no choice falls back to the value
    // named here, as for the filters and the open mode below.
    collected.verification =
        settings::verification_choices.at(w.verification()).value_or(settings::Verification::SourceAndDestination);
    collected.types = {.photos = w.copy_photos(), .video = w.copy_video(), .audio = w.copy_audio()};
    collected.filter = settings::photo_filter_choices.at(w.photo_filter()).value_or(settings::PhotoFilter::Both);
    collected.locked = settings::locked_filter_choices.at(w.locked_filter()).value_or(settings::LockedFilter::Both);
    collected.apply_template = w.apply_template();
    collected.open_mode = settings::open_mode_choices.at(w.open_mode()).value_or(settings::OpenMode::AfterIngest);
    collected.open_in_background = w.open_in_background();
    collected.unmount_after = w.unmount_after();
    collected.recent_dests = stored.recent_dests;
    collected.presets = stored.presets;
    // The names cross over: `cloud_account` is the Backup's cloud destination, `primary_cloud` the
    // Primary's.
    collected.cloud_account = destinations_.cloud_backup();
    collected.primary_cloud = destinations_.cloud_primary();
    return collected;
}

// Sets only the option values. The source, destinations, project and templates in `from` are
// ignored, so cancelling or reverting the options can't change them.
void IngestOptions::apply_options(const settings::IngestSettings& from) {
    IngestWindowState& w = ui_.window();
    w.set_incremental(from.incremental);
    w.set_verification(settings::verification_choices.index_of(from.verification));
    w.set_copy_photos(from.types.photos);
    w.set_copy_video(from.types.video);
    w.set_copy_audio(from.types.audio);
    w.set_photo_filter(settings::photo_filter_choices.index_of(from.filter));
    w.set_locked_filter(settings::locked_filter_choices.index_of(from.locked));
    w.set_apply_template(from.apply_template);
    w.set_open_mode(settings::open_mode_choices.index_of(from.open_mode));
    w.set_open_in_background(from.open_in_background);
    w.set_unmount_after(from.unmount_after);
}

// Stores the window's current state except for the transfer options, which keep their stored
// values until save_options_as_defaults.
void IngestOptions::store_settings() {
    settings::IngestSettings collected = collect_settings();
    // Copies from the second argument into the first. It has to run before the move below, which
    // overwrites the stored options it reads.
    settings::copy_ingest_options(collected, ui_.settings().ingest);
    ui_.settings().ingest = std::move(collected);
    save_settings();
}

void IngestOptions::save_settings() {
    ui_.settings().save_or_log(ui_.settings_path(), {"reelwarden::ingest::ui", false});
}

// The snapshot is dropped, not applied, so a later close_options(false) has nothing to put back.
void IngestOptions::drop_popups() {
    options_snapshot_.reset();
    ui_.window().set_options_open(false);
    ui_.window().set_template_open(false);
}

// Takes the snapshot before the popup opens, so that it holds the values from before any edit made
// there.
void IngestOptions::open_options() {
    options_snapshot_ = collect_settings();
    ui_.refresh();
    ui_.window().set_options_open(true);
}

// With `keep` the edited values stay in the window but are not written as defaults; without it the
// snapshot from open_options is put back.
void IngestOptions::close_options(bool keep) {
    // Emptied on either path, so a second close can't apply an outdated snapshot.
    const auto snapshot = std::exchange(options_snapshot_, std::nullopt);
    if (!keep && snapshot) apply_options(*snapshot);
    ui_.window().set_options_open(false);
    ui_.refresh();
}

// Goes back to the stored defaults, not to the snapshot, and leaves the popup open. A copy is
// applied, so its values hold still while the window is being set.
void IngestOptions::revert_options() {
    apply_options(settings::IngestSettings(ui_.settings().ingest));
    ui_.refresh();
}

// The reverse of store_settings: only the options go from the window into the stored settings, and
// the rest of those stays as it was.
void IngestOptions::save_options_as_defaults() {
    settings::copy_ingest_options(ui_.settings().ingest, collect_settings());
    save_settings();
    ui_.refresh();
}

// Kind 0 flips photos and 1 video; any other value flips audio.
void IngestOptions::toggle_media_type(int kind) {
    IngestWindowState& w = ui_.window();
    if (kind == 0)
        w.set_copy_photos(!w.copy_photos());
    else if (kind == 1)
        w.set_copy_video(!w.copy_video());
    else
        w.set_copy_audio(!w.copy_audio());
    store_settings();
    ui_.refresh();
}

// "all" turns on the three types; any other text leaves photos alone on.
void IngestOptions::media_types_all(const QString& which) {
    IngestWindowState& w = ui_.window();
    const bool all = which == QStringLiteral("all");
    w.set_copy_photos(true);
    w.set_copy_video(all);
    w.set_copy_audio(all);
    store_settings();
    ui_.refresh();
}

// Puts a copy of the stored template into the window for editing. The kind set here is what
// reset_template and close_template read back to know which template is being edited.
void IngestOptions::open_template(int kind) {
    const settings::MediaTemplate stored = template_of_kind(ui_.settings().ingest, kind);
    ui_.window().set_template_kind(kind);
    ui_.window().set_template_row(templates::TemplateRowValue(template_editor::media_template_to_row(stored)));
    ui_.ingest_host().global<templates::TemplateSamples>().raise_revision();
    ui_.window().set_template_open(true);
}

// Changes only the row being edited; the stored template stays as it is until the popup is
// accepted.
void IngestOptions::reset_template() {
    const base::MediaType type = base::media_type_nearest(ui_.window().template_kind());
    ui_.window().set_template_row(
        templates::TemplateRowValue(template_editor::media_template_to_row(templates::builtin_media_template(type))));
}

// The popup closes in any case, but the row is stored only when accepted and valid; an invalid one
// is dropped and the stored template kept.
void IngestOptions::close_template(bool accept) {
    const template_editor::TemplateRow row = ui_.window().template_row().row();
    if (accept && template_editor::template_row_is_valid(row)) {
        settings::MediaTemplate& stored = template_of_kind(ui_.settings().ingest, ui_.window().template_kind());
        // The counter and its digits are passed in from the template being replaced, so editing
        // the naming doesn't restart the numbering.
        stored = template_editor::media_template_from_row(row, stored.counter, stored.counter_digits);
        save_settings();
    }
    ui_.window().set_template_open(false);
    ui_.refresh();
}

}  // namespace reelwarden::ui::ingest
