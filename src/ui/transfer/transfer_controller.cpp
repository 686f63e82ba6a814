/*
 * Drives one window through a transfer: it resets the window for a request, runs the copy as a job
 * and turns the job's events into cells, log lines and panel texts. start_transfer calls
 * prepare_run; events go through take_event at once, while a timer redraws the panel. The job's
 * outcome ends in on_transfer_finished or on_copy_job_failed, which fill last_run_, and opening
 * folders, ejecting and retrying work from that. Cloud uploads run apart from this:
 * refresh_transfer_rows reads them from the upload queue on a timer, and a request without disk
 * destinations has just that part.
 */
#include "ui/transfer/transfer_controller.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>

#include "base/format_bytes.h"
#include "base/media_type.h"
#include "base/logging.h"
#include "base/text.h"
#include "desktop/qt_text.h"
#include "platform/memory.h"
#include "transfer_window/cloud_view.h"
#include "transfer_window/transfer_outcome.h"
#include "ui/bg.h"
#include "ui/media_type_enum.h"
#include "ui/source_kind_enum.h"
#include "ui/transfer/transfer_choices.h"
#include "ui/transfer/transfer_phase_enum.h"
#include "volumes/volumes.h"

namespace reelwarden::ui::transfer {
namespace {

// How often a source that went away is looked for again, and the uploads' rows are read again.
constexpr std::chrono::seconds source_watch_interval{2};
constexpr std::chrono::seconds uploads_refresh_interval{1};
// How long after a run's end its folders open: a screen reader has said its outcome by then.
constexpr std::chrono::seconds outcome_said_first{2};

QList<int> media_list(const std::array<std::int32_t, 3>& counts) { return {counts[0], counts[1], counts[2]}; }

std::vector<DestinationCardRow> card_rows(const std::vector<transfer_window::DestinationCard>& cards) {
    std::vector<DestinationCardRow> rows;
    for (const auto& card : cards) rows.push_back(card_row(card));
    return rows;
}

// The way back from card_row: the window's model holds rows, while cloud_card in
// refresh_transfer_rows takes a card and builds the next one from it.
transfer_window::DestinationCard card_of(const DestinationCardRow& row) {
    return {desktop::utf8_text(row.name),   desktop::utf8_text(row.detail),  desktop::utf8_text(row.role),
            desktop::utf8_text(row.status), desktop::utf8_text(row.summary), static_cast<float>(row.progress),
            status_kind_of(row.state)};
}

bool lists_root(const std::vector<volumes::Volume>& listed, const std::filesystem::path& root) {
    return std::ranges::any_of(listed, [&](const volumes::Volume& v) { return volumes::same_root(v.root, root); });
}

bool is_folder(const std::filesystem::path& path) {
    std::error_code error;
    // With an error_code a card that has gone gives false here instead of an exception.
    return std::filesystem::is_directory(path, error);
}

// Cells still waiting or under way on a disk destination were never reached.
void mark_unreached(FileRowsModel& rows, std::size_t disk) {
    // Columns hold disk destinations first, so stopping at disk leaves the cells after them alone:
    // with disk 2 and three cells, cells 0 and 1 are looked at and cell 2 keeps its state.
    for (int row = 0; row < rows.rowCount(); ++row) {
        const StatusListModel* cells = rows.statuses(row);
        for (std::size_t i = 0; i < std::min<std::size_t>(cells->rows().size(), disk); ++i) {
            const transfer_window::CellState state = file_cell(cells->rows()[i]).state;
            if (state == transfer_window::CellState::waiting || state == transfer_window::CellState::in_progress)
                rows.set_status(row, static_cast<int>(i),
                                status_row({"Not copied", 0.0F, transfer_window::CellState::not_done}));
        }
    }
}

}  // namespace

// The timers are set up here and started elsewhere. The window's buttons come back through the on_
// handlers, which hold a bare this and so must be cleared in the destructor.
TransferController::TransferController(TransferWindowState& window, QObject* parent)
    : QObject(parent), window_(window) {
    reconnect_timer_.setInterval(source_watch_interval);
    connect(&reconnect_timer_, &QTimer::timeout, this, &TransferController::check_watched_source);
    uploads_timer_.setInterval(uploads_refresh_interval);
    connect(&uploads_timer_, &QTimer::timeout, this, &TransferController::refresh_transfer_rows);
    show_timer_.setSingleShot(true);
    connect(&show_timer_, &QTimer::timeout, this, &TransferController::show_progress);
    window_.on_cancel = [this] { cancel(); };
    window_.on_close_requested = [this] { return close_requested(); };
    window_.on_close = [this] { close(); };
    window_.on_open_contact_sheets = [this] { open_contact_sheets(); };
    window_.on_try_again = [this] { try_again(); };
    window_.on_eject_source = [this] { eject_source_after_ingest(); };
}

TransferController::~TransferController() {
    // Comes first: the job must have ended before the members its callbacks use go away. This can
    // take as long as the file being copied.
    stop_copy();
    window_.on_cancel = nullptr;
    window_.on_close_requested = nullptr;
    window_.on_close = nullptr;
    window_.on_open_contact_sheets = nullptr;
    window_.on_try_again = nullptr;
    window_.on_eject_source = nullptr;
}

// Brings the window from whatever the last run left to the start of this one. A request without
// disk destinations is also ended here, as there is nothing to copy.
void TransferController::prepare_run(const reelwarden::transfer::TransferRequest& request) {
    // Timers of the last run go first, or a late tick would write its state over the new one.
    reconnect_timer_.stop();
    uploads_timer_.stop();
    show_timer_.stop();
    current_file_.reset();
    transfer_window::TransferProgress progress = transfer_window::make_transfer_progress(
        request, std::chrono::steady_clock::now());
    window_.set_route_text(desktop::qt_text(transfer_window::build_route_text(progress)));
    std::vector<DestinationCardRow> clouds;
    cloud_targets_.clear();
    // One card and one target per cloud, at the same index, which refresh_transfer_rows and the
    // column disk + k depend on.
    for (const reelwarden::transfer::CloudDestination& destination : request.cloud_destinations) {
        clouds.push_back(card_row(transfer_window::initial_cloud_card(destination)));
        CloudTarget target{destination, request.batch, {}};
        // Files sent straight from the source are known now. The other targets stay empty until
        // prepare_uploads_from_primary knows what reached the Primary, and refresh_transfer_rows
        // skips a target without files.
        if (destination.from_source)
            for (std::size_t i = 0; i < request.plan.primary.size(); ++i)
                target.files.push_back({static_cast<int>(i), request.plan.primary[i].source->path});
        cloud_targets_.push_back(std::move(target));
    }
    window_.cloud_cards().set_rows(std::move(clouds));
    cloud_only_ = request.destination_names.empty();

    window_.set_source_kind(source_kind_enum::of(request.source_kind));
    window_.set_source_name(desktop::qt_text(request.source_name));
    window_.set_source_detail(desktop::qt_text(transfer_window::source_detail_text(request)));
    window_.set_source_lost(false);
    window_.set_phase(transfer_phase_enum::Running);
    window_.set_activity_title(QStringLiteral("Now copying"));
    window_.set_activity_subtitle(QStringLiteral("One file at a time, to every live destination"));
    window_.set_current_file_name({});
    window_.set_current_file_detail({});
    window_.set_current_file_extension({});
    window_.set_next_file_text({});
    window_.set_progress_caption(desktop::qt_text(fmt::format("Reading from {}", request.source_name)));
    window_.set_current_file_progress(0.0);
    window_.set_current_file_progress_text({});
    window_.set_alert_title({});
    window_.set_selected_tab(transfer_tab_indices.index_of(TransferTab::Files));
    window_.set_current_file_index(-1);
    window_.replace_rows(transfer_window::initial_file_rows(request));
    window_.set_log_problem_count(0);
    // Must be false before refresh_progress_panel below, which does nothing for a finished window.
    window_.set_finished(false);
    window_.set_cancelling(false);
    window_.set_can_retry(false);
    eject_offer_.clear();
    // A new run takes the card as present; follow_volumes can correct this once the run is over.
    card_listed_ = true;
    show_eject();
    window_.set_can_open_sheets(false);
    window_.set_footer_text({});
    window_.set_outcome_title({});
    window_.set_outcome_note({});
    progress_ = std::move(progress);
    refresh_progress_panel();
    if (on_show) on_show();
    // Clouds fed from the source don't wait for the disk copies, so their rows are followed from
    // the start.
    if (std::any_of(request.cloud_destinations.begin(), request.cloud_destinations.end(),
                    [](const auto& cloud) { return cloud.from_source; }))
        transfer_window_tick();
    // With no disk destination there is no job whose end would close the run, so the window goes
    // to Ended at once and refresh_transfer_rows fills its texts from the uploads. The finished
    // flag also keeps show_progress from writing over them.
    if (!cloud_only_) return;
    window_.set_phase(transfer_phase_enum::Ended);
    window_.set_finished(true);
    window_.set_current_file_index(-1);
    window_.set_media_counts({});
    window_.destination_cards().set_rows({});
    refresh_transfer_rows();
    // No copy was made, so nothing of an earlier run may be opened, ejected or retried from this
    // window.
    last_run_.reset();
}

// The request is copied into running_request_ for the failure path and then moved into the job. A
// caller must not start a run while another is copying: the join below would block until that one
// ended.
void TransferController::start_transfer(reelwarden::transfer::TransferRequest request,
                                        std::optional<std::map<std::string, std::string>> metadata_template,
                                        std::shared_ptr<exiftool::ExifToolPool> exiftool) {
    prepare_run(request);
    if (cloud_only_) return;
    if (copy_job_.joinable()) copy_job_.join();  // the last run's thread, whose result has arrived
    // Lowered after the join, so the last job can't see its own cancel taken back. The job shares
    // this flag and only reads it.
    cancel_->store(false);
    stopped_ = false;
    copying_ = true;
    // The job hands the request back with its result; if it fails there is no result, and
    // on_copy_job_failed works from this copy.
    running_request_ = request;
    auto [sender, events] = base::make_channel<reelwarden::transfer::TransferEvent>();
    events_ = bg::pump(this, std::move(events), [this](reelwarden::transfer::TransferEvent event) {
        take_event(event);
        show_progress_soon();
    });
    copy_job_ = bg::spawn_joinable(
        this,
        [request = std::move(request), metadata_template = std::move(metadata_template), exiftool = std::move(exiftool),
         cancel = std::shared_ptr<const std::atomic<bool>>(cancel_), sender = std::move(sender)]() mutable {
            return reelwarden::ingest::run_ingest(std::move(request), std::move(metadata_template), std::move(exiftool),
                                                  std::move(cancel), std::move(sender));
        },
        [this](bg::Outcome<reelwarden::ingest::TransferJobResult> outcome) {
            // stop_copy has ended this run itself, so a result that arrives afterwards is dropped.
            if (stopped_) return;
            copying_ = false;
            // The job closed its events before it returned: what the pump has not taken yet comes first.
            std::exchange(events_, {}).drain_now();
            // A failure of the job itself, not of one file: there is no summary, so the window is
            // ended from what progress_ holds.
            if (!outcome) return on_copy_job_failed(outcome.error().reason);
            running_request_.reset();
            on_transfer_finished(std::move(outcome->request), *outcome->summary);
        });
}

// Blocks until the job has ended, which with a copy under way means until the current file is
// through. Does nothing when no job is held.
void TransferController::stop_copy() {
    if (!copy_job_.joinable()) return;
    if (copying_) {
        cancel_->store(true);
        base::logging::get("reelwarden::ingest::progress")
            ->info("stopping the transfer: the file being copied is finished first");
    }
    copy_job_.join();
    // From here on the result handler of this job must not act; start_transfer clears the flag for
    // the next one.
    stopped_ = true;
}

// index is the column: disk destinations come first, and clouds follow at disk plus their place in
// cloud_targets_. With two disks the first cloud is column 2.
void TransferController::write_cell(int row, std::size_t index, const transfer_window::FileCell& cell) {
    window_.file_rows().set_status(row, static_cast<int>(index), status_row(cell));
}

void TransferController::apply_event(const reelwarden::transfer::TransferEvent& event) {
    take_event(event);
    show_progress();
}

// Books one event into progress_ and writes the cells and log lines it touches. The current file's
// texts and the panel are left to show_progress, so a burst of events between two shows costs one
// redraw. Without a prepared run the event is dropped.
void TransferController::take_event(const reelwarden::transfer::TransferEvent& event) {
    if (!progress_) return;
    transfer_window::TransferProgress& progress = *progress_;
    const std::size_t disk = progress.destination_names.size();
    if (const auto* start = std::get_if<reelwarden::transfer::event::Start>(&event)) {
        progress.files_to_copy = start->files;
        progress.total_bytes = start->bytes;
    } else if (const auto* started = std::get_if<reelwarden::transfer::event::FileStarted>(&event)) {
        // The text is worked out once per file and kept until show_progress puts it on the window;
        // the flag below tells it that the names are new.
        current_file_ = {transfer_window::apply_file_started(progress, *started), static_cast<int>(started->index),
                         0.0};
        current_file_shown_ = false;
        const int row = current_file_->row;
        if (const StatusListModel* cells = window_.file_rows().statuses(row))
            for (std::size_t i = 0; i < std::min<std::size_t>(cells->rows().size(), disk); ++i)
                write_cell(row, i,
                           transfer_window::started_cell(file_cell(cells->rows()[i]), started->awaits_another_ingest));
    } else if (const auto* update = std::get_if<reelwarden::transfer::event::Progress>(&event)) {
        // No fraction means there is nothing to show for this event; current_file is read only
        // once there is one.
        if (const auto fraction = transfer_window::apply_progress(progress, *update)) {
            if (current_file_) current_file_->fraction = *fraction;
            const int row = static_cast<int>(*progress.current_file);
            if (const StatusListModel* cells = window_.file_rows().statuses(row))
                for (std::size_t i = 0; i < std::min<std::size_t>(cells->rows().size(), progress.destination_count());
                     ++i)
                    if (file_cell(cells->rows()[i]).state == transfer_window::CellState::in_progress)
                        write_cell(row, i, transfer_window::progress_cell(progress, i));
        }
    } else if (const auto* result = std::get_if<reelwarden::transfer::event::FileResult>(&event)) {
        const auto cells = transfer_window::apply_file_result(progress, *result);
        for (std::size_t i = 0; i < cells.size(); ++i) write_cell(static_cast<int>(result->index), i, cells[i]);
    } else if (const auto* report = std::get_if<reelwarden::transfer::event::Report>(&event)) {
        const transfer_window::ReportStep step = transfer_window::apply_report(progress, report->entry);
        window_.log_rows().append(log_row(step.line));
        window_.set_log_problem_count(static_cast<int>(progress.problems));
        // apply_report decides which lines are worth moving the user to the log for.
        if (step.select_log) window_.set_selected_tab(transfer_tab_indices.index_of(TransferTab::Log));
    } else if (const auto* change = std::get_if<reelwarden::transfer::event::DestinationState>(&event)) {
        transfer_window::apply_destination_state(progress, *change);
        window_.set_route_text(desktop::qt_text(transfer_window::build_route_text(progress)));
    } else if (const auto* check = std::get_if<reelwarden::transfer::event::HistoryCheck>(&event)) {
        transfer_window::apply_history_check(progress, *check);
    }
}

// Starts one wait per show. Were show_interval 100 ms and the last show 30 ms ago, the timer would
// get 70 ms; 250 ms after the last show the remainder is negative and is raised to 0, so the show
// comes as soon as the event loop is free.
void TransferController::show_progress_soon() {
    if (show_timer_.isActive()) return;
    const auto since = std::chrono::steady_clock::now() - last_shown_;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(show_interval - since);
    show_timer_.start(std::max(wait, std::chrono::milliseconds(0)));
}

void TransferController::show_progress() {
    // apply_event calls this directly as well, so a pending timer is dropped and the next interval
    // counts from here.
    show_timer_.stop();
    last_shown_ = std::chrono::steady_clock::now();
    // A timer set before the end may fire after it, and the outcome on the window must stay.
    if (!progress_ || window_.finished()) return;
    if (current_file_ && !current_file_shown_) {
        const transfer_window::CurrentFileText& text = current_file_->text;
        window_.set_current_file_name(desktop::qt_text(text.name));
        window_.set_current_file_kind(media_type_enum::of(text.kind));
        window_.set_current_file_extension(desktop::qt_text(text.extension));
        window_.set_current_file_detail(desktop::qt_text(text.detail));
        window_.set_next_file_text(desktop::qt_text(text.next_file));
        window_.set_current_file_index(current_file_->row);
        current_file_shown_ = true;
    }
    // Goes before the panel, which reads the fraction back from the window.
    if (current_file_) window_.set_current_file_progress(current_file_->fraction);
    refresh_progress_panel();
}

// Redraws the texts that concern the run as a whole from progress_ and the time elapsed. It steps
// aside once the window is finished, because show_finish or the cloud-only view then owns the same
// fields.
void TransferController::refresh_progress_panel() {
    if (!progress_ || window_.finished()) return;
    const double elapsed = transfer_window::seconds_since(progress_->started_at, std::chrono::steady_clock::now());
    const transfer_window::ProgressPanel panel = transfer_window::progress_panel(
        *progress_, static_cast<float>(window_.current_file_progress()), elapsed);
    window_.set_status_text(desktop::qt_text(panel.status_text));
    window_.set_status_kind(tone_of(panel.status_kind));
    window_.set_source_state_text(desktop::qt_text(panel.source_state_text));
    window_.set_source_state(tone_of(panel.source_state));
    window_.set_source_note(desktop::qt_text(panel.source_note));
    window_.set_media_counts(media_list(panel.media_counts));
    window_.set_current_file_progress_text(desktop::qt_text(panel.current_file_progress_text));
    window_.set_write_note(desktop::qt_text(panel.write_note));
    window_.destination_cards().set_rows(card_rows(panel.destination_cards));
    // Without a new alert the last one stays on the window, until prepare_run empties its title or
    // show_finish sets another.
    if (panel.alert) {
        window_.set_alert_kind(tone_of(panel.alert->kind));
        window_.set_alert_title(desktop::qt_text(panel.alert->title));
        window_.set_alert_text(desktop::qt_text(panel.alert->text));
    }
    window_.set_footer_title(desktop::qt_text(panel.footer_title));
    window_.set_overall_progress(panel.overall_progress);
    window_.set_progress_kind(tone_of(panel.progress_kind));
    window_.set_footer_text(desktop::qt_text(panel.footer_text));
    window_.set_footer_note(desktop::qt_text(panel.footer_note));
}

void TransferController::show_finish(const transfer_window::FinishView& view) {
    // Set first, so that show_progress and refresh_progress_panel leave the fields below alone
    // from here on.
    window_.set_finished(true);
    window_.set_current_file_index(-1);
    window_.set_phase(transfer_phase_enum::Ended);
    window_.set_media_counts({});
    window_.set_status_kind(tone_of(view.status_kind));
    window_.set_status_text(desktop::qt_text(view.status_text));
    window_.set_source_state(tone_of(view.source_state));
    window_.set_source_state_text(desktop::qt_text(view.source_state_text));
    window_.set_source_note(desktop::qt_text(view.source_note));
    window_.set_source_lost(view.source_lost);
    window_.set_activity_title(desktop::qt_text(view.activity_title));
    window_.set_activity_subtitle(desktop::qt_text(view.activity_subtitle));
    window_.set_outcome_kind(tone_of(view.status_kind));
    window_.set_outcome_title(desktop::qt_text(view.outcome_title));
    window_.set_outcome_note(desktop::qt_text(view.outcome_note));
    window_.set_alert_kind(tone_of(view.alert.kind));
    window_.set_alert_title(desktop::qt_text(view.alert.title));
    window_.set_alert_text(desktop::qt_text(view.alert.text));
    window_.set_footer_title(desktop::qt_text(view.footer_title));
    // A view without footer text or overall progress keeps what the window showed last.
    if (view.footer_text) window_.set_footer_text(desktop::qt_text(*view.footer_text));
    if (view.overall_progress) window_.set_overall_progress(*view.overall_progress);
    window_.set_progress_kind(tone_of(view.progress_kind));
    window_.set_footer_note(desktop::qt_text(view.footer_note));
    window_.set_can_retry(view.can_retry);
    window_.set_retry_enabled(view.retry_enabled);
    window_.set_can_open_sheets(view.can_open_sheets);
    eject_offer_ = view.eject_text;
    show_eject();
}

// The offer and the card's presence are kept apart: a card pulled out hides the offer, and one put
// back brings it up again without a new run.
void TransferController::show_eject() { window_.set_eject_text(desktop::qt_text(card_listed_ ? eject_offer_ : "")); }

void TransferController::follow_volumes(const std::vector<volumes::Volume>& listed) {
    // While a copy runs, the last run is the one before it.
    if (copying_ || !last_run_ || !last_run_->request.eject_root) return;
    card_listed_ = lists_root(listed, *last_run_->request.eject_root);
    show_eject();
}

// Ends a run whose job returned a result. The order counts: cells and counters are settled before
// the view is built from them, the callbacks get request and summary while they are whole, and
// both are moved into last_run_ before the folders or the eject need it.
void TransferController::on_transfer_finished(reelwarden::transfer::TransferRequest request,
                                              reelwarden::transfer::TransferSummary summary) {
    base::logging::get("reelwarden::ingest::progress")->info("{}", transfer_window::ingest_done_text(summary));
    if (!progress_) return;
    transfer_window::TransferProgress& progress = *progress_;
    mark_unreached(window_.file_rows(), progress.destination_count());
    transfer_window::apply_final_counters(progress, summary);
    window_.destination_cards().set_rows(card_rows(transfer_window::build_destination_rows(progress, &summary)));
    window_.set_route_text(desktop::qt_text(transfer_window::build_route_text(progress)));
    const auto elapsed = static_cast<std::uint64_t>(
        transfer_window::seconds_since(progress.started_at, std::chrono::steady_clock::now()));
    const transfer_window::FinishView view = transfer_window::finish_view(progress, request, summary, elapsed);
    show_finish(view);
    // Starts the two-second look for the source's folder, which makes Try again available once the
    // folder is back.
    if (view.watch_source) {
        watched_source_ = request.source_root;
        reconnect_timer_.start();
    }
    if (!summary.cancelled && on_notify) on_notify(view.outcome_title, view.alert.text);
    if (on_finished) on_finished(request, summary);
    if (std::any_of(request.cloud_destinations.begin(), request.cloud_destinations.end(),
                    [](const auto& cloud) { return !cloud.from_source; })) {
        prepare_uploads_from_primary(request, summary);
        transfer_window_tick();
    }
    // A run cut short opens no folders by itself. These flags are read here because request and
    // summary are moved just below.
    const bool stopped = summary.source_lost || summary.cancelled || summary.no_destination_left;
    const bool open = !stopped && request.open_mode == settings::OpenMode::AfterIngest;
    const bool eject = transfer_window::went_through_completely(summary) && transfer_window::asks_for_eject(request);
    const bool in_background = request.open_in_background;
    last_run_ = reelwarden::ingest::TransferJobResult{
        std::move(request), std::make_shared<const reelwarden::transfer::TransferSummary>(std::move(summary))};
    // At once: a sheet open on a folder the run wrote to changes by a few cells, no flood for a screen reader.
    if (const auto& written = last_run_->summary->photo_folders; !written.empty() && on_folders_written)
        on_folders_written(std::vector<std::filesystem::path>(written.begin(), written.end()));
    // The run's working memory (the engine's buffers and queues, the events taken) and what was kept of the
    // run before are free now: it goes back, so that a day of runs, re-runs of a large card among them, does
    // not pile up in the process.
    platform::return_free_memory();
    // The outcome is said first (its announcement shows a second after the run ends), then the folders
    // open: drawing their sheets floods the accessibility bus, and a screen reader behind on it drops the
    // announcement with the flood.
    if (open)
        QTimer::singleShot(outcome_said_first, this, [this, in_background] { open_ingested_folders(in_background); });
    if (eject) eject_source_after_ingest();
}

// Gives the clouds that upload from the Primary their files and first cells. A file counts as
// there if it was copied, moved or already present; one that isn't stays off the list, so later
// refreshes leave its cell at Not uploaded.
void TransferController::prepare_uploads_from_primary(const reelwarden::transfer::TransferRequest& request,
                                                      const reelwarden::transfer::TransferSummary& summary) {
    const std::size_t disk = progress_ ? progress_->destination_names.size() : 0;
    // The Primary's row of each source, looked up once per file: a card of many files has as many rows.
    std::map<std::filesystem::path, const reelwarden::transfer::TransferRow*> on_the_primary;
    // Destination 0 is the Primary. try_emplace keeps the first row of a source, should it have
    // more than one.
    for (const reelwarden::transfer::TransferRow& row : summary.rows)
        if (row.destination == 0) on_the_primary.try_emplace(row.source.path(), &row);
    // j counts the targets fed from the source too, so disk + j is the right column for those that
    // remain.
    for (std::size_t j = 0; j < cloud_targets_.size(); ++j) {
        CloudTarget& target = cloud_targets_[j];
        if (target.destination.from_source) continue;
        target.files.clear();
        for (std::size_t i = 0; i < request.plan.primary.size(); ++i) {
            const plan::PlannedFile& planned = request.plan.primary[i];
            const auto found = on_the_primary.find(planned.source->path);
            const reelwarden::transfer::TransferRow* row = found == on_the_primary.end() ? nullptr : found->second;
            using Outcome = reelwarden::transfer::FileOutcome::Kind;
            const bool on_primary = row &&
                                    (row->outcome.kind == Outcome::Copied || row->outcome.kind == Outcome::Moved ||
                                     row->outcome.kind == Outcome::AlreadyThere);
            // The path is the planned copy on the Primary and not the source;
            // refresh_transfer_rows later looks up the upload by it.
            if (on_primary) target.files.push_back({static_cast<int>(i), planned.dest_path});
            write_cell(static_cast<int>(i), disk + j,
                       on_primary ? transfer_window::FileCell{"Waiting", 0.0F, transfer_window::CellState::waiting}
                                  : transfer_window::FileCell{"Not uploaded · not on Primary", 0.0F,
                                                              transfer_window::CellState::not_done});
        }
    }
}

// Reads the queue and redraws the cloud cards and cells; for a cloud-only run it also supplies the
// window's headline, footer and outcome. Without a queue it returns and leaves the timer as it is,
// so a running one tries again at the next tick.
void TransferController::refresh_transfer_rows() {
    const std::shared_ptr<cloud::UploadQueue> queue = upload_queue_;
    if (!queue) return;
    std::vector<DestinationCardRow> cards = window_.cloud_cards().rows();
    const std::size_t disk = progress_ ? progress_->destination_names.size() : 0;
    transfer_window::CloudTotals totals;
    std::vector<std::string> labels;
    // A failed file changes with a retry from any window (the cloud panel's too), a cancelled one whose request
    // went out with the bucket's word: the cells follow them, not only while something uploads.
    bool may_change = false;
    for (std::size_t k = 0; k < cloud_targets_.size(); ++k) {
        const CloudTarget& target = cloud_targets_[k];
        // Comes before the skips below, so cloud_only_view also gets the label of a target that
        // has no files.
        labels.push_back(target.destination.label);
        if (target.files.empty() || k >= cards.size()) continue;
        // The batch is still being queued; its cells stay as they were first written until
        // uploads_queued takes it off the list.
        if (!target.destination.from_source && batches_being_queued_.contains(target.batch)) continue;
        const cloud::BatchSummary summary = queue->batch_summary(target.batch, target.destination.account_id);
        const std::vector<cloud::BatchRow> rows = queue->batch_rows(target.batch);
        cards[k] = card_row(transfer_window::cloud_card(card_of(cards[k]), summary));
        for (const CloudTarget::File& file : target.files)
            write_cell(file.row, disk + k,
                       transfer_window::cloud_cell(summary, rows, target.destination.account_id, file.path));
        totals.add(summary);
        may_change = may_change || summary.failed > 0 || summary.may_change > 0;
    }
    window_.cloud_cards().set_rows(std::move(cards));
    if (cloud_only_) {
        if (progress_) window_.set_route_text(desktop::qt_text(transfer_window::build_route_text(*progress_)));
        const transfer_window::CloudOnlyView view = transfer_window::cloud_only_view(totals, labels);
        window_.set_activity_title(desktop::qt_text(view.activity_title));
        window_.set_activity_subtitle(desktop::qt_text(view.activity_subtitle));
        window_.set_source_state(tone_of(view.source_state));
        window_.set_source_state_text(desktop::qt_text(view.source_state_text));
        window_.set_source_note(desktop::qt_text(view.source_note));
        window_.set_footer_title(desktop::qt_text(view.footer_title));
        window_.set_overall_progress(view.overall_progress);
        window_.set_progress_kind(tone_of(view.progress_kind));
        window_.set_footer_text({});
        window_.set_footer_note({});
        window_.set_status_kind(tone_of(view.status_kind));
        window_.set_status_text(desktop::qt_text(view.status_text));
        window_.set_outcome_kind(tone_of(view.status_kind));
        window_.set_outcome_title(desktop::qt_text(view.outcome_title));
        window_.set_outcome_note(desktop::qt_text(view.outcome_note));
    }
    // With nothing uploading, one failed file still keeps the timer going; with no failure and
    // nothing left that may change, it stops here.
    if (!totals.uploading && !may_change) uploads_timer_.stop();
}

// erase tells whether the batch was being waited for; word of one that wasn't changes nothing
// here.
void TransferController::uploads_queued(std::uint64_t batch) {
    if (batches_being_queued_.erase(batch) != 0) transfer_window_tick();
}

void TransferController::transfer_window_tick() {
    // Refresh before start: the refresh may stop the timer, and in this order there is at least
    // one more look a second later.
    refresh_transfer_rows();
    uploads_timer_.start();
}

// Called by the button and, after a run, by a delayed shot, so last_run_ is checked again here: a
// cloud-only run prepared in the meantime has emptied it.
void TransferController::open_ingested_folders(bool in_background) {
    if (!last_run_ || last_run_->summary->photo_folders.empty() || !on_open_folders) return;
    const auto& folders = last_run_->summary->photo_folders;
    on_open_folders(std::vector<std::filesystem::path>(folders.begin(), folders.end()), in_background);
}

void TransferController::eject_source_after_ingest() {
    if (!last_run_ || !last_run_->request.eject_root) return;
    const std::filesystem::path root = *last_run_->request.eject_root;
    const std::string name = transfer_window::eject_name(root);
    // Taken back before the job starts, so that Eject isn't offered a second time while the first
    // is under way.
    eject_offer_.clear();
    show_eject();
    window_.set_footer_note(desktop::qt_text(fmt::format("Ejecting {}…", name)));
    struct Ejected {
        std::expected<void, std::string> result;
        bool still_listed = false;  // after a failure: a card that is gone is not offered again
    };
    if (eject_job_.joinable()) eject_job_.join();  // the last eject, done by the time Eject is offered again
    eject_job_ = bg::spawn_joinable(
        this,
        [root] {
            Ejected ejected{volumes::eject_volume(root)};
            if (!ejected.result) ejected.still_listed = lists_root(volumes::list_volumes(), root);
            return ejected;
        },
        [this, name](bg::Outcome<Ejected> outcome) {
            // If the job itself failed there is no word on the card; it is taken as still listed,
            // so the offer returns.
            const Ejected ejected = outcome ? *outcome : Ejected{std::unexpected(outcome.error().reason), true};
            if (ejected.result)
                return window_.set_footer_note(
                    desktop::qt_text(fmt::format("{} was ejected; you can remove it.", name)));
            window_.set_footer_note(
                desktop::qt_text(fmt::format("Couldn't eject {}: {}", name, ejected.result.error())));
            // Restored for another attempt; show_eject hides it all the same if the card is gone
            // from the list.
            eject_offer_ = fmt::format("Eject {}", name);
            card_listed_ = ejected.still_listed;
            show_eject();
        });
}

// The window still ends, and copying is cleared, so no ingest is refused for good.
void TransferController::on_copy_job_failed(const std::string& reason) {
    // Cleared ahead of the early return below, which would otherwise skip it.
    copying_ = false;
    base::logging::get("reelwarden::ingest::progress")->error("the copy job stopped: {}", reason);
    if (!progress_) return;
    mark_unreached(window_.file_rows(), progress_->destination_count());
    window_.log_rows().append(
        log_row(transfer_window::failed_job_line(reason, reelwarden::transfer::local_time_of_day())));
    window_.set_log_problem_count(static_cast<int>(++progress_->problems));
    window_.set_selected_tab(transfer_tab_indices.index_of(TransferTab::Log));
    // The copy kept by start_transfer lets Try again repeat the run; the empty request stands in
    // when none was kept.
    reelwarden::transfer::TransferRequest request = running_request_ ? std::move(*running_request_)
                                                                     : reelwarden::transfer::TransferRequest{};
    running_request_.reset();
    const auto elapsed = static_cast<std::uint64_t>(
        transfer_window::seconds_since(progress_->started_at, std::chrono::steady_clock::now()));
    show_finish(transfer_window::failed_job_view(*progress_, request, elapsed));
    reelwarden::transfer::TransferSummary summary;
    // One default entry per destination, in place of the summary the job didn't give, so last_run_
    // has the same shape as after a normal end.
    summary.destinations.resize(progress_->destination_count());
    last_run_ = reelwarden::ingest::TransferJobResult{
        std::move(request), std::make_shared<const reelwarden::transfer::TransferSummary>(std::move(summary))};
}

void TransferController::hide() {
    if (on_hide) on_hide();
}

void TransferController::cancel() {
    // Just raises the flag the job reads; the window shows the end when the job's result arrives.
    cancel_->store(true);
    window_.set_cancelling(true);
}

// True while a copy runs, with the request turned into a cancel; otherwise false, with the look
// for the source ended.
bool TransferController::close_requested() {
    if (copying_) {
        cancel();
        return true;
    }
    reconnect_timer_.stop();
    return false;
}

void TransferController::close() {
    reconnect_timer_.stop();
    hide();
}

void TransferController::open_contact_sheets() {
    open_ingested_folders(false);
    reconnect_timer_.stop();
    hide();
}

// Works in both directions: a source that comes back enables Try again, and one that goes away
// once more disables it.
void TransferController::check_watched_source() { window_.set_retry_enabled(is_folder(watched_source_)); }

void TransferController::try_again() {
    // Has to stop, or the next tick could enable the button again while the retry is being
    // prepared.
    reconnect_timer_.stop();
    if (!last_run_ || !on_retry) return;
    // A copy, because last_run_ must stay whole for a further attempt or an eject if this one
    // doesn't get started.
    reelwarden::transfer::TransferRequest copy = last_run_->request;
    window_.set_retry_enabled(false);
    window_.set_footer_note(QStringLiteral("Preparing…"));
    on_retry(std::move(copy));
}

}  // namespace reelwarden::ui::transfer
