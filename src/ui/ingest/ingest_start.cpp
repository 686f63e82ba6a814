// Starting an ingest: the choice read from the window, its refusals, its preparation in the background and
// the hand-over to the transfer.
#include <fmt/format.h>

#include "base/logging.h"
#include "base/media_type.h"
#include "base/path_text.h"
#include "desktop/qt_text.h"
#include "ingest/ingest_setup.h"
#include "ingest_window/recent_destinations.h"
#include "ui/ingest/ingest_ui.h"

namespace reelwarden::ui::ingest {
const SourceScan* IngestJobs::window_scan_of(const std::filesystem::path& source) const {
    const auto& shown = source_card_.source();
    const auto& scan = source_card_.source_scan();
    return shown && scan && base::paths_equal(scan_path(*shown), source) ? &*scan : nullptr;
}

reelwarden::ingest::IngestChoice IngestJobs::choice_now() const {
    const IngestWindowState& w = ui_.window();
    IngestDestinations& destinations = destinations_;
    const IngestSource& source = *source_card_.source();
    reelwarden::ingest::IngestChoice choice{.source_root = scan_path(source),
                                            .source_name = volume_display_name(source),
                                            .source_kind = source_kind_of(source)};
    if (source.volume) choice.eject_root = source.volume->root;
    if (const auto& primary = destinations.primary())
        choice.primary = {*primary, desktop::utf8_text(w.primary_name()),
                          destinations.destination_device(Slot::Primary)};
    if (const auto& backup = destinations.backup())
        choice.backup = {*backup, desktop::utf8_text(w.backup_name()), destinations.destination_device(Slot::Backup)};
    if (const auto& cloud = destinations.cloud_primary())
        choice.cloud_primary = {*cloud, desktop::utf8_text(w.primary_name())};
    if (const auto& cloud = destinations.cloud_backup())
        choice.cloud_backup = {*cloud, desktop::utf8_text(w.backup_name())};
    choice.options = options_.collect_settings();
    choice.time_shifts = time_shift_.time_shifts();
    return choice;
}

reelwarden::ingest::IngestSetup IngestJobs::setup_now() const {
    return reelwarden::ingest::setup_from_settings(*ui_.shared_settings(), ui_.settings_path(),
                                                   ui_.exiftool() ? ui_.exiftool()->get() : nullptr);
}

void IngestJobs::start_ingest() {
    IngestWindowState& w = ui_.window();
    const auto& source = source_card_.source();
    const auto& primary = destinations_.primary();
    if (!source || (!primary && !destinations_.cloud_primary()) || start_check_) return;
    reelwarden::ingest::IngestChoice choice = choice_now();
    // Each press gets its answer: a refusal given again is said again.
    w.set_status_text({});
    if (ui_.transfer().copying()) return w.set_status_text(QStringLiteral("An ingest is already running."));
    // A drive that has not answered would hold the checks below for as long as it hangs.
    if (const auto unanswered = destinations_.unanswered_refusal())
        return w.set_status_text(desktop::qt_text(*unanswered));
    w.set_busy(true);
    w.set_status_text(desktop::qt_text(fmt::format("Preparing {}\u2026", choice.source_name)));
    // The refusals look at the folders (links, mounts), so they are judged off this thread.
    const std::uint64_t check = ++last_start_check_;
    start_check_ = check;
    bg::spawn(
        ui_.shared_from_this(),
        [choice = std::move(choice)]() mutable {
            auto refused = reelwarden::ingest::start_refusal(choice);
            return std::pair{std::move(choice), std::move(refused)};
        },
        [check](IngestUi& ui, StartCheck result) { ui.jobs().on_start_checked(check, std::move(result)); });
}

void IngestJobs::on_start_checked(std::uint64_t check, StartCheck result) {
    // A check given up on, as a destination stopped answering meanwhile, has been answered already.
    if (start_check_ != check) return;
    start_check_.reset();
    IngestWindowState& w = ui_.window();
    const auto refuse = [&](std::string_view text) {
        w.set_busy(false);
        w.set_status_text(desktop::qt_text(text));
    };
    if (!result) return refuse(fmt::format("The ingest could not be prepared: {}", result.error().reason));
    auto& [choice, refused] = *result;
    if (refused) return refuse(*refused);
    if (ui_.transfer().copying()) return refuse("An ingest is already running.");

    if (choice.primary && ui_.settings().preferences.remember_dests) {
        ingest_window::remember_destination(ui_.settings().ingest.recent_dests, choice.primary->folder);
    }
    options_.store_settings();
    destinations_.refresh_free_space();
    const bool cloud = choice.cloud_primary || choice.cloud_backup;
    choice.batch = cloud && upload_queue_ ? upload_queue_->new_batch() : 0;
    prepare(std::move(choice), &IngestJobs::on_ingest_plan);
}

void IngestJobs::on_destination_unanswered() {
    if (!start_check_) return;
    start_check_.reset();
    IngestWindowState& w = ui_.window();
    w.set_busy(false);
    if (const auto unanswered = destinations_.unanswered_refusal()) w.set_status_text(desktop::qt_text(*unanswered));
}

void IngestJobs::prepare(reelwarden::ingest::IngestChoice choice, PlanHandler handler) {
    if (choice.batch != 0) batches_in_preparation_.insert(choice.batch);
    // The capture data is read once: a second read beside the window's would only take as long again. Read
    // before ExifTool is up it would be none, and the copies named by their file times.
    const SourceScan* shown = window_scan_of(choice.source_root);
    const bool exiftool_starting = ui_.exiftool_starting();
    if (!waiting_ && (exiftool_starting || (shown && !shown->captures))) {
        waiting_ = WaitingPreparation{std::move(choice), handler};
        if (exiftool_starting) {
            ui_.window().set_status_text(QStringLiteral("Waiting for ExifTool to start, to read the capture dates…"));
            ui_.wait_for_exiftool();
        }
        return;
    }
    prepare_now(std::move(choice), handler);
}

void IngestJobs::on_window_captures_done() {
    if (!waiting_ || ui_.exiftool_starting()) return;
    WaitingPreparation waiting = std::move(*std::exchange(waiting_, std::nullopt));
    ui_.window().set_status_text(desktop::qt_text(fmt::format("Preparing {}\u2026", waiting.choice.source_name)));
    prepare_now(std::move(waiting.choice), waiting.handler);
}

void IngestJobs::on_exiftool_settled() {
    if (!waiting_) return;
    const SourceScan* shown = window_scan_of(waiting_->choice.source_root);
    if (shown && !shown->captures) {
        ui_.window().set_status_text(QStringLiteral("Reading the capture dates…"));
        return;  // the preparation goes on when they are in
    }
    on_window_captures_done();
}

void IngestJobs::prepare_now(reelwarden::ingest::IngestChoice choice, PlanHandler handler) {
    const std::uint64_t batch = choice.batch;
    // The window's scan spares the capture read, the slow part; the preparation lists the card again to see
    // whether it still holds.
    std::optional<reelwarden::ingest::SourceScan> scan;
    if (const SourceScan* shown = window_scan_of(choice.source_root); shown && shown->captures)
        scan = reelwarden::ingest::SourceScan{.files = shown->files, .captures = shown->captures};
    bg::spawn(
        ui_.shared_from_this(),
        [choice = std::move(choice), setup = setup_now(), scan = std::move(scan)]() mutable {
            return reelwarden::ingest::prepare_ingest(std::move(choice), setup, std::move(scan));
        },
        [batch, handler](IngestUi& ui, PlanOutcome result) { (ui.jobs().*handler)(batch, std::move(result)); });
}

void IngestJobs::on_ingest_plan(std::uint64_t batch, PlanOutcome result) {
    end_preparation(batch);
    IngestWindowState& w = ui_.window();
    w.set_busy(false);
    if (auto failure = begin_ingest(std::move(result)); !failure.empty()) w.set_status_text(desktop::qt_text(failure));
}

std::string IngestJobs::begin_ingest(PlanOutcome result) {
    if (!result) return fmt::format("The ingest could not be prepared: {}", result.error().reason);
    if (!*result) return result->error();
    reelwarden::ingest::PreparedIngest& prepared = **result;
    if (ui_.transfer().copying()) return "An ingest is already running.";

    bool counters_changed = false;
    for (const plan::NextCounter& next : prepared.counters) {
        settings::MediaTemplate& tpl = base::of_type(ui_.settings().ingest.templates, next.type);
        counters_changed = counters_changed || tpl.counter != next.value;
        tpl.counter = next.value;
    }
    if (counters_changed) options_.save_settings();

    std::vector<cloud::Job> jobs;
    for (reelwarden::ingest::CloudUploads& uploads : prepared.uploads) {
        watch_cloud_uploads(uploads_of_request(prepared.request), uploads.account_id, uploads.jobs);
        std::ranges::move(uploads.jobs, std::back_inserter(jobs));
    }
    if (!jobs.empty()) {
        base::logging::get("reelwarden::ingest::ui")
            ->info("{} files queued for the cloud from {}", jobs.size(), prepared.request.source_name);
        if (upload_queue_) upload_queue_->enqueue(std::move(jobs));
        update_status_line();
    }
    std::shared_ptr<exiftool::ExifToolPool> pool = ui_.exiftool() ? ui_.exiftool()->get() : nullptr;
    handed_over_ = std::move(prepared.choice);
    // The transfer window shows first and the keyboard goes from this window straight to it: handed back to
    // the main window between the two, it would be read out there and the transfer window open without it.
    ui_.transfer().start_transfer(std::move(prepared.request), std::move(prepared.metadata_template), std::move(pool));
    ui_.close_window(ui_.transfer_host().loaded());
    return {};
}

}  // namespace reelwarden::ui::ingest
