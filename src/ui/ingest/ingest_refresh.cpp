// The window's derived values, recomputed as a whole after every change.
#include <fmt/format.h>

#include <map>
#include <set>

#include "base/count_text.h"
#include "base/left_on_card.h"
#include "base/media_type.h"
#include "base/path_text.h"
#include "desktop/qt_text.h"
#include "ingest/destination_names.h"
#include "ingest/ingest_choice.h"
#include "ingest_window/ingest_preview.h"
#include "plan/plan.h"
#include "ui/bg.h"
#include "ui/ingest/clock_line_enum.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/media_type_enum.h"

namespace reelwarden::ui::ingest {

// The drive is listed in the background, as it may not answer; the preview shows the folders as written
// until then.
void IngestUi::spell_held_folders(std::set<HeldFolder> unspelt) {
    // One look-up runs at a time. Folders asked for meanwhile are not queued: the refresh at the
    // end of a successful look-up finds them still unspelt and asks again.
    if (unspelt.empty() || spelling_held_) return;
    spelling_held_ = true;
    bg::spawn(
        shared_from_this(),
        [unspelt = std::move(unspelt)] {
            std::map<HeldFolder, std::filesystem::path> spelt;
            for (const auto& [root, folder] : unspelt) spelt[{root, folder}] = plan::folder_as_held(root, folder);
            return spelt;
        },
        [](IngestUi& ui, bg::Outcome<std::map<HeldFolder, std::filesystem::path>> spelt) {
            // Cleared before the refresh below, which may start the next look-up, and also on
            // failure, so that a later refresh can try again.
            ui.spelling_held_ = false;
            // No refresh after a failure: it would ask for the same folders at once and could go
            // round without end.
            if (!spelt) return;
            // Each folder looked up gets an entry, even when its spelling is unchanged, so the
            // refresh finds it and the asking comes to an end.
            ui.held_folders_.merge(*spelt);
            ui.refresh();
        });
}

// Reads the parts' current state and sets every derived value again, including the empty ones, so
// no text of an earlier source or choice stays behind. It may start a background look-up, which
// calls it once more when done.
void IngestUi::refresh() {
    IngestWindowState& w = window();
    const auto& scan = source_card().source_scan();
    const auto& source = source_card().source();
    const auto& cloud_primary = destinations().cloud_primary();
    const auto& primary = destinations().primary();
    const auto& backup = destinations().backup();
    const auto& shifts = time_shift().time_shifts();
    const settings::IngestSettings collected = options().collect_settings();
    // Starts as a copy of the window's state and takes over the stored options, so the comparison
    // can differ only in those options. A new destination or project does not make them count as
    // unsaved.
    settings::IngestSettings stored_options = collected;
    settings::copy_ingest_options(stored_options, settings_->ingest);
    w.set_options_saved(stored_options == collected);

    std::string same_drive;
    // Waits for the volume list; before that, two unknown volumes would look like one drive.
    if (primary && backup && volume_list().volumes_known()) {
        const auto a = volume_list().volume_for_path(*primary);
        const auto b = volume_list().volume_for_path(*backup);
        // Two folders that both lie on no listed volume are taken to share a drive. If just one of
        // them has a listed volume, there is no warning.
        if ((a && b && base::paths_equal(a->root, b->root)) || (!a && !b))
            same_drive = "Doesn't protect against the drive failing or being lost.";
    }
    w.set_backup_warning(desktop::qt_text(same_drive));

    w.set_photos_label(desktop::qt_text(base::label_with_count("Photos", w.photo_count())));
    w.set_video_label(desktop::qt_text(base::label_with_count("Video", w.video_count())));
    w.set_audio_label(desktop::qt_text(base::label_with_count("Audio", w.audio_count())));
    w.set_photo_files(desktop::qt_text(base::files_count_text_opt(w.photo_count())));
    w.set_video_files(desktop::qt_text(base::files_count_text_opt(w.video_count())));
    w.set_audio_files(desktop::qt_text(base::files_count_text_opt(w.audio_count())));
    w.set_template_error(desktop::qt_text(ingest_window::first_template_error(collected)));

    // Holds either the preview or the one line shown in its place. The tests run from the most
    // basic obstacle on, so a refused card says so without waiting for its scan.
    std::expected<ingest_window::IngestPreview, std::string> preview = std::unexpected(std::string());
    if (!source) {
        preview = std::unexpected(std::string("Choose a source: drag a card, drive or folder onto Sources."));
    } else if (const auto card = reelwarden::ingest::card_refusal(source_kind_of(*source), cloud_primary.has_value())) {
        preview = std::unexpected(std::string(*card));
    } else if (!scan) {
        preview = std::unexpected(fmt::format("Scanning {}\u2026", volume_display_name(*source)));
    } else {
        // Filled by the callback below while the preview is worked out. A set, so a folder asked
        // for by many files is looked up once.
        std::set<HeldFolder> unspelt;
        // Answers at once from the folders already looked up, or with the folder as written,
        // noting it for later; the drive itself is never touched here.
        const auto held_spelling = [&](const std::filesystem::path& root, const std::filesystem::path& folder) {
            if (const auto found = held_folders_.find({root, folder}); found != held_folders_.end())
                return found->second;
            unspelt.insert({root, folder});
            return folder;
        };
        // Uses the window's options, saved or not. `captures` is null while the capture data is
        // still being read, so a preview can appear before it is in.
        preview = ingest_window::ingest_preview({.files = &scan->files,
                                                 .captures = scan->captures ? &*scan->captures : nullptr,
                                                 .check = &scan->check,
                                                 .shifts = &shifts,
                                                 .settings = collected,
                                                 .primary = primary,
                                                 .source_folder = scan_path(*source),
                                                 .source_name = source_short_name(*source),
                                                 .extension_case = settings_->preferences.extension_case,
                                                 .held_spelling = held_spelling});
        // Only after the preview is complete, since the callback adds to the set until then.
        spell_held_folders(std::move(unspelt));
    }

    // Stays at its defaults without a source and scan, which clears an earlier warning.
    ingest_window::ClockLine clock;
    std::string overlap;
    if (source && scan) {
        clock = ingest_window::clock_line(scan->check, shifts);
        // The overlap hint waits for the capture data, while the clock line is worked out from the
        // scan's check even before that.
        if (scan->captures) overlap = ingest_window::overlap_hint(scan->check, shifts);
    }
    w.set_clock_warning(clock_line_enum::of(clock.kind));
    w.set_clock_title(desktop::qt_text(clock.title));
    w.set_clock_detail(desktop::qt_text(clock.text));
    w.set_device_warning(desktop::qt_text(overlap));
    std::string left;
    if (source && scan) {
        const std::filesystem::path root = scan_path(*source);
        left = base::left_on_card_text(scan->left_on_card, root, source_shown_name(*source));
        // Joins the two texts as sentences: "A" and "B" become "A. B", and either one alone is
        // shown as it is.
        if (const std::string unread = base::unread_folders_text(scan->left_on_card, root); !unread.empty())
            left = left.empty() ? unread : fmt::format("{}. {}", left, unread);
    }
    w.set_left_on_card(desktop::qt_text(left));
    using ingest_window::CaptureDates;
    // Without a source or scan there is nothing to note, so it counts as Read. Missing captures
    // mean Reading, tested before `dates_from_files`, which therefore counts only once the
    // captures are in.
    const CaptureDates dates = !source || !scan         ? CaptureDates::Read
                               : !scan->captures        ? CaptureDates::Reading
                               : scan->dates_from_files ? CaptureDates::FileDates
                                                        : CaptureDates::Read;
    w.set_resolves_to(desktop::qt_text(ingest_window::resolves_to_heading(dates)));
    const ingest_window::CaptureDatesNote note = ingest_window::capture_dates_note(dates);
    w.set_capture_dates_title(desktop::qt_text(note.title));
    w.set_capture_dates_note(desktop::qt_text(note.text));

    // Set before update_destination_warnings, which reads it. Without a preview it is emptied, so
    // the drives are not judged by the size of an earlier choice.
    if (preview)
        transfer_estimate_ = ingest_window::TransferEstimate{.bytes = preview->bytes, .largest = preview->largest};
    else
        transfer_estimate_.reset();
    update_destination_warnings();

    // Stays empty when there is no preview, which clears the table.
    std::vector<PreviewRow> rows;
    if (preview) {
        for (const ingest_window::PreviewLine& line : preview->lines)
            rows.push_back({.kind = media_type_enum::of(line.kind),
                            .label = desktop::qt_text(line.label),
                            .files = desktop::qt_text(line.files),
                            .template_text = desktop::qt_text(line.template_text),
                            .destination = desktop::qt_text(line.folder)});
        std::optional<std::string> primary_title, backup_title;
        if (w.has_primary()) primary_title = desktop::utf8_text(w.primary_name());
        if (w.has_backup()) backup_title = desktop::utf8_text(w.backup_name());
        // Two destinations that read alike are named apart, as the transfer window will name them.
        if (primary && backup && primary_title && backup_title) {
            // The result keeps the order of the input: index 0 is the Primary, 1 the Backup. With
            // just one destination its own name is used.
            const auto names = reelwarden::ingest::told_apart_names(
                {{*primary, *primary_title}, {*backup, *backup_title}});
            primary_title = names[0];
            backup_title = names[1];
        }
        // The hint and the summary exclude each other: whichever is set, the other is cleared.
        w.set_plan_hint({});
        w.set_plan_summary(desktop::qt_text(ingest_window::preview_summary(*preview, primary_title, backup_title)));
    } else {
        w.set_plan_hint(desktop::qt_text(preview.error()));
        w.set_plan_summary({});
    }
    w.preview_rows().set_rows(std::move(rows));
}

// Recomputes the warnings alone, from the drives' health and the estimate the last refresh left,
// so it needs no new preview.
void IngestUi::update_destination_warnings() {
    std::vector<DestinationHint> rows;
    for (const ingest_window::DestinationWarning& warning : ingest_window::destination_warnings(
             drive_health().health_state(Slot::Primary), drive_health().health_state(Slot::Backup), transfer_estimate_,
             destinations().on_one_drive()))
        rows.push_back({.destination = warning.destination == ingest_window::DestinationWarning::Role::Backup
                                           ? Slot::Backup
                                           : Slot::Primary,
                        .title = desktop::qt_text(warning.title),
                        .detail = desktop::qt_text(warning.detail)});
    window().destination_warnings().set_rows(std::move(rows));
}

}  // namespace reelwarden::ui::ingest
