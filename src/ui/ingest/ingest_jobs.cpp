// The header's jobs line, the uploads queued after a transfer, the cloud transfer logs and Try again.
#include <chrono>
#include <ctime>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <iterator>
#include <set>
#include <stdexcept>

#include "base/count_text.h"
#include "base/escaped_name.h"
#include "base/format_bytes.h"
#include "base/logging.h"
#include "base/path_text.h"
#include "cloud/object_key.h"
#include "cloud/staging_cleaner.h"
#include "desktop/qt_text.h"
#include "ingest/ingest_setup.h"
#include "ui/ingest/ingest_handlers.h"
#include "ui/ingest/ingest_ui.h"

namespace reelwarden::ui::ingest {
namespace {

// How often the cloud transfer logs still pending look whether their uploads have ended.
constexpr std::chrono::seconds cloud_log_check_interval{2};

// These three outcomes leave the file on the destination. AlreadyThere counts too, so a file an
// earlier run copied is still uploaded, with its job marked check_first by upload_jobs.
bool uploadable(reelwarden::transfer::FileOutcome::Kind kind) {
    using Kind = reelwarden::transfer::FileOutcome::Kind;
    return kind == Kind::Copied || kind == Kind::Moved || kind == Kind::AlreadyThere;
}

// symlink_status does not follow links, so a symlink is not a regular file here. A missing or
// unreadable path gives false too; the error code keeps it from throwing.
bool regular_file(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error));
}

// The jobs that upload the copies on the first destination `first` (and their sidecars, named once each) to
// `account`; a file that cannot be looked at is left out, and logged. Looks at the files: never on the UI thread.
std::vector<cloud::Job> upload_jobs(const settings::CloudAccount& account, const std::filesystem::path& first,
                                    const std::vector<cloud::CopyToUpload>& copies, std::uint64_t batch) {
    std::vector<cloud::Job> jobs;
    // Copies that share a sidecar would each add it; the set lets only the first through.
    std::set<std::filesystem::path> sidecars;
    const auto add = [&](const std::filesystem::path& path, std::optional<std::uint64_t> checksum, bool check_first) {
        // The key is the file's path relative to `first`. A path that yields no key is left out
        // without a log line. The job's remote path puts the account's own path before the key,
        // while copy_path keeps the key alone.
        const auto key = cloud::object_key_below(first, path);
        if (!key) return;
        auto job = cloud::job_for_file(account.id, path, base::path_join_text(account.path, *key), checksum);
        if (!job) {
            base::logging::get("reelwarden::ingest::ui")
                ->warn("{} is not uploaded to {}: it cannot be looked at ({})", base::escaped_path(path),
                       cloud::cloud_account_display_name(account), job.error().message());
            return;
        }
        job->check_first = check_first;
        job->batch = batch;
        job->copy_path = *key;
        jobs.push_back(std::move(*job));
    };
    for (const cloud::CopyToUpload& copy : copies) {
        add(copy.path, copy.checksum, copy.already_there);
        // The insert comes last in the condition, so a sidecar enters the set only once it is
        // known to be a regular file. It gets no checksum, and takes check_first from the first
        // copy that names it.
        if (!copy.sidecar.empty() && regular_file(copy.sidecar) && sidecars.insert(copy.sidecar).second)
            add(copy.sidecar, std::nullopt, copy.already_there);
    }
    return jobs;
}

}  // namespace

// Fills only what the request itself tells. The accounts, the Primary and the copies stay empty
// until on_upload_later adds them from the destinations and the summary rows.
cloud::UploadsToPrepare uploads_of_request(const reelwarden::transfer::TransferRequest& request) {
    return {.batch = request.batch,
            .source_name = request.source_name,
            .log_folder = request.log_folder,
            .upload_log = request.log_format.has_value()};
}

IngestJobs::IngestJobs(IngestUi& ui, IngestSourceCard& source_card, IngestDestinations& destinations,
                       IngestOptions& options, IngestTimeShift& time_shift)
    : ui_(ui), source_card_(source_card), destinations_(destinations), options_(options), time_shift_(time_shift) {
    // Only the interval is set here. The timer starts when a log becomes pending, in
    // set_upload_queue or watch_cloud_uploads, and stops itself in on_cloud_log_timer once none is
    // left.
    cloud_log_timer_.setInterval(cloud_log_check_interval);
}

void IngestJobs::install_handlers(IngestWindowState& w, const std::weak_ptr<IngestUi>& self) {
    w.on_retry_uploads = weakly(self, &IngestUi::jobs, &IngestJobs::retry_uploads);
    w.on_start = weakly(self, &IngestUi::jobs, &IngestJobs::start_ingest);
    // weakly returns a lambda that takes any arguments, so it is wrapped in one that takes none,
    // whose signature connect can read. The connection ends with the timer, which is its sender.
    QObject::connect(&cloud_log_timer_, &QTimer::timeout,
                     [tick = weakly(self, &IngestUi::jobs, &IngestJobs::on_cloud_log_timer)] { tick(); });
    ui_.transfer().on_finished = weakly(self, &IngestUi::jobs, &IngestJobs::on_upload_later);
    // The transfer window hands its run back; the ingest prepares the choice that run came from.
    ui_.transfer().on_retry = [again = weakly(self, &IngestUi::jobs, &IngestJobs::try_again)](
                                  const reelwarden::transfer::TransferRequest&) { again(); };
}

// The queue is shared with the transfer window, which is handed it even when it is null. Without a
// queue nothing is restored, and the other methods here that use the queue check for it first.
void IngestJobs::set_upload_queue(std::shared_ptr<cloud::UploadQueue> queue) {
    upload_queue_ = queue;
    ui_.transfer().set_upload_queue(std::move(queue));
    if (!upload_queue_) return;
    // The logs a quit or a crash left pending: written at once when their uploads had settled, else once
    // they do (the restored uploads wait for Resume).
    if (const auto file = pending_logs_file()) {
        auto restored = cloud::restore_pending_logs(*file, ui_.settings().cloud.accounts, *upload_queue_);
        if (!restored.empty()) {
            std::ranges::move(restored, std::back_inserter(pending_cloud_logs_));
            // A first tick by hand writes the logs that have already settled without waiting out
            // the interval. It may empty the list, hence the second look before the timer is
            // started.
            on_cloud_log_timer();
            if (!pending_cloud_logs_.empty() && !cloud_log_timer_.isActive()) cloud_log_timer_.start();
        }
    }
    // The uploads a quit or a crash left unqueued are made again, and wait for Resume with the rest.
    if (const auto file = uploads_to_prepare_file()) {
        // The list is filled before the loop, and prepare_uploads only reads the records. Each
        // leaves the list in on_uploads_prepared, after its jobs are queued. Passing true marks
        // the jobs held.
        uploads_to_prepare_ = cloud::restore_uploads_to_prepare(*file, *upload_queue_);
        for (const cloud::UploadsToPrepare& uploads : uploads_to_prepare_) prepare_uploads(uploads, true);
    }
}

// Counts the queue's rows anew at each call, so it can be called after any change. The waiting
// uploads are a part of the pending ones, while failed and held rows are in neither count.
void IngestJobs::update_status_line() {
    const bool running = ui_.transfer().copying();
    std::uint64_t pending = 0, failed = 0, waiting = 0, bytes = 0, sent = 0;
    bool paused = false;
    if (upload_queue_) {
        const cloud::QueueSnapshot snapshot = upload_queue_->snapshot_all();
        const auto connected = upload_queue_->connected_accounts();
        for (const cloud::JobRow& job : snapshot.rows) {
            // Held jobs are left out altogether, even one with an error, so uploads that wait for
            // Resume do not make the header look busy.
            if (job.held) continue;
            if (job.error) {
                ++failed;
                continue;
            }
            ++pending;
            if (std::ranges::find(connected, job.account) == connected.end()) ++waiting;
            bytes += job.size;
            sent += job.done;
        }
        paused = snapshot.paused_at.has_value();
    }
    // Both are unsigned: if more were reported sent than the sizes add up to, say 120 of 100, the
    // plain difference would wrap to a huge number. This gives 0.
    const std::uint64_t left = bytes > sent ? bytes - sent : 0;
    IngestWindowState& w = ui_.window();
    w.set_jobs_active(pending > 0 || running);
    w.set_uploads_failed(failed > 0);
    std::vector<std::string> parts;
    if (running) parts.emplace_back("Transfer running");
    // With 5 pending and 2 of them waiting, the first part counts 3 and the next part counts 2.
    // When all are waiting, only the waiting part is shown. The format is chosen at run time,
    // hence fmt::runtime.
    if (pending > waiting)
        parts.push_back(fmt::format(
            fmt::runtime(paused ? "Uploads paused \u00b7 {} \u00b7 {} left" : "Uploading {} \u00b7 {} left"),
            base::files_count_text(pending - waiting), base::format_bytes(left)));
    if (waiting > 0) parts.push_back(fmt::format("{} waiting for a cloud connection", base::files_count_text(waiting)));
    if (failed == 1) parts.emplace_back("1 upload failed");
    if (failed > 1) parts.push_back(fmt::format("{} uploads failed", failed));
    w.set_jobs_text(parts.empty() ? QStringLiteral("No jobs running")
                                  : desktop::qt_text(fmt::format("{}", fmt::join(parts, " \u00b7 "))));
}

void IngestJobs::retry_uploads() {
    if (upload_queue_) upload_queue_->retry_failed();
    update_status_line();
}

// Turns a finished transfer into a record of uploads: which accounts, from which folder, which
// copies. The record is saved first and then prepared in the background.
void IngestJobs::on_upload_later(const reelwarden::transfer::TransferRequest& request,
                                 const reelwarden::transfer::TransferSummary& summary) {
    if (!upload_queue_) return;
    cloud::UploadsToPrepare uploads = uploads_of_request(request);
    // A destination marked from_source is left out, since the uploads made here read the copies on
    // the first destination.
    for (const reelwarden::transfer::CloudDestination& destination : request.cloud_destinations)
        if (!destination.from_source) uploads.accounts.push_back(destination.account_id);
    if (uploads.accounts.empty() || request.plan.destinations.empty()) return update_status_line();
    uploads.primary = request.plan.destinations.front();
    for (const reelwarden::transfer::TransferRow& row : summary.rows) {
        // Row destination 0 is the front of the plan's destinations, the same folder as
        // uploads.primary. A file copied to two destinations has a row for each, and only the
        // first one's is uploaded.
        if (row.destination != 0 || !uploadable(row.outcome.kind)) continue;
        // With include_xmp off the sidecar path is empty, which upload_jobs takes as no sidecar.
        uploads.copies.push_back(
            {.path = row.destination_path.path(),
             .checksum = row.checksum,
             .sidecar = ui_.settings().cloud.include_xmp ? row.sidecar_path.path() : std::filesystem::path(),
             .already_there = row.outcome.kind == reelwarden::transfer::FileOutcome::Kind::AlreadyThere});
    }
    // Kept first: a quit or a crash before the jobs are queued leaves them to the next start.
    uploads_to_prepare_.push_back(uploads);
    save_uploads_to_prepare();
    prepare_uploads(uploads, false);
    update_status_line();
}

// Looks up the accounts here, where the settings are read, and gives the background task its own
// copies. An account no longer in the settings is logged and skipped; the others go on. The answer
// comes to on_uploads_prepared.
void IngestJobs::prepare_uploads(const cloud::UploadsToPrepare& uploads, bool held) {
    const auto log = base::logging::get("reelwarden::ingest::ui");
    std::vector<settings::CloudAccount> accounts;
    for (const std::string& id : uploads.accounts) {
        const auto account = std::ranges::find(ui_.settings().cloud.accounts, id, &settings::CloudAccount::id);
        if (account == ui_.settings().cloud.accounts.end())
            log->warn("cloud account {} is gone; nothing uploaded", id);
        else
            accounts.push_back(*account);
    }
    // The copies are looked at on the Primary, which may be a share that hangs: off this thread. Until their
    // jobs are queued the batch counts as in preparation, and the transfer window waits for them.
    const std::uint64_t batch = uploads.batch;
    // Batch 0 is not entered here, though its jobs are gathered under key 0 like any other
    // batch's. watch_cloud_uploads keeps no log for it.
    if (batch != 0) batches_in_preparation_.insert(batch);
    // One entry gathers all preparations of a batch that overlap. under_way counts those not yet
    // answered, and once one of them is held, the jobs of all of them are.
    UploadsOfBatch& of_batch = uploads_of_batches_[batch];
    ++of_batch.under_way;
    of_batch.held = of_batch.held || held;
    ui_.transfer().uploads_being_queued(batch);
    bg::spawn(
        ui_.shared_from_this(),
        [accounts, uploads] {
            // A Primary not there (a drive not plugged in at the next start) is a failure, not copies gone:
            // the record stays for a start that finds it.
            std::error_code error;
            // The exception reaches on_uploads_prepared as a failed outcome. Without this check
            // the copies would be passed over one by one as unreadable, and the record dropped as
            // if prepared.
            if (!std::filesystem::is_directory(uploads.primary, error))
                throw std::runtime_error(fmt::format("the Primary {} is not there", base::escaped_path(uploads.primary)));
            // One list for each account, in the order of `accounts`, even when the list is empty:
            // on_uploads_prepared pairs the two by index.
            std::vector<std::vector<cloud::Job>> jobs;
            for (const settings::CloudAccount& account : accounts)
                jobs.push_back(upload_jobs(account, uploads.primary, uploads.copies, uploads.batch));
            return jobs;
        },
        [uploads = std::make_shared<const cloud::UploadsToPrepare>(uploads), accounts](
            IngestUi& ui, bg::Outcome<std::vector<std::vector<cloud::Job>>> jobs) {
            ui.jobs().on_uploads_prepared(*uploads, accounts, std::move(jobs));
        });
}

// Merges one preparation's jobs into its batch, and queues them once the batch has no other under
// way. With two under way, the first answer brings the count to 1 and returns; the second brings
// it to 0 and queues the jobs of both.
void IngestJobs::on_uploads_prepared(const cloud::UploadsToPrepare& uploads,
                                     const std::vector<settings::CloudAccount>& accounts,
                                     bg::Outcome<std::vector<std::vector<cloud::Job>>> jobs) {
    const auto log = base::logging::get("reelwarden::ingest::ui");
    UploadsOfBatch& of_batch = uploads_of_batches_[uploads.batch];
    --of_batch.under_way;
    // The log's source name and folder come from the preparation that answered last, even if it
    // failed.
    of_batch.latest = uploads;
    // A failure keeps the record, for the next start to prepare again.
    if (!jobs)
        log->error("the uploads from the Primary could not be prepared, and are left to the next start: {}",
                   jobs.error().reason);
    for (std::size_t i = 0; jobs && i < accounts.size() && i < jobs->size(); ++i) {
        if (std::ranges::find(of_batch.accounts, accounts[i].id, &settings::CloudAccount::id) ==
            of_batch.accounts.end())
            of_batch.accounts.push_back(accounts[i]);
        std::vector<cloud::Job>& merged = of_batch.jobs[accounts[i].id];
        for (cloud::Job& job : (*jobs)[i]) {
            // The same file may be in two preparations of the batch. The job that arrives later
            // replaces the earlier one, so a path is queued once for each account.
            std::erase_if(merged, [&](const cloud::Job& earlier) { return earlier.path == job.path; });
            merged.push_back(std::move(job));
        }
    }
    // Only records prepared with success are listed, and only these are removed below. One that
    // failed stays in the saved file.
    if (jobs) of_batch.prepared.push_back(uploads);
    // Runs after a failure too; otherwise the batch would count as in preparation for as long as
    // the window's controller lives.
    end_preparation(uploads.batch);
    if (of_batch.under_way > 0) return;  // its jobs are queued with the last one's

    // Moved out before the erase, which ends of_batch's life; from here on only `done` is used.
    UploadsOfBatch done = std::move(of_batch);
    uploads_of_batches_.erase(uploads.batch);
    for (const settings::CloudAccount& account : done.accounts) {
        std::vector<cloud::Job>& account_jobs = done.jobs[account.id];
        // Set before the jobs are copied for the log and moved into the queue, so that both carry
        // the same flag.
        for (cloud::Job& job : account_jobs) job.held = done.held;
        log->info("{} files queued for {}", account_jobs.size(), cloud::cloud_account_display_name(account));
        // The log takes a copy of the jobs, so this must come before enqueue moves them away.
        watch_cloud_uploads(done.latest, account.id, account_jobs);
        if (upload_queue_) upload_queue_->enqueue(std::move(account_jobs));
    }
    // Queued and saved by now: their records go.
    for (const cloud::UploadsToPrepare& prepared : done.prepared)
        if (const auto kept = std::ranges::find(uploads_to_prepare_, prepared); kept != uploads_to_prepare_.end())
            uploads_to_prepare_.erase(kept);
    // Saved only after the enqueue: a crash in between leaves a record to prepare again rather
    // than uploads that nothing remembers.
    save_uploads_to_prepare();
    // Reached after a failed preparation as well, so the transfer window does not wait on for a
    // batch that will queue nothing.
    ui_.transfer().uploads_queued(uploads.batch);
    update_status_line();
}

void IngestJobs::end_preparation(std::uint64_t batch) {
    // Erasing through the iterator removes one entry. Erasing by value would remove every equal
    // one, and a batch entered twice would seem ready after the first answer.
    if (const auto one = batches_in_preparation_.find(batch); one != batches_in_preparation_.end())
        batches_in_preparation_.erase(one);
}

std::set<std::uint64_t> IngestJobs::batches_in_preparation() const {
    return {batches_in_preparation_.begin(), batches_in_preparation_.end()};
}

// Keeps a pending log for one account's uploads of one batch. If the account has left the settings
// in the meantime there is no log, but the caller still queues the jobs.
void IngestJobs::watch_cloud_uploads(const cloud::UploadsToPrepare& batch, const std::string& account_id,
                                     std::vector<cloud::Job> jobs) {
    if (batch.batch == 0 || jobs.empty()) return;
    const auto account = std::ranges::find(ui_.settings().cloud.accounts, account_id, &settings::CloudAccount::id);
    if (account == ui_.settings().cloud.accounts.end()) return;
    // A batch has at most one pending log for each account: a newer set of jobs replaces the
    // older.
    std::erase_if(pending_cloud_logs_, [&](const cloud::PendingCloudLog& log) {
        return log.batch == batch.batch && log.account.id == account_id;
    });
    pending_cloud_logs_.push_back({.account = *account,
                                   .source_name = batch.source_name,
                                   .jobs = std::move(jobs),
                                   .log_folder = batch.log_folder,
                                   .batch = batch.batch,
                                   .upload_log = batch.upload_log});
    save_pending_logs();
    if (!cloud_log_timer_.isActive()) cloud_log_timer_.start();
}

void IngestJobs::save_uploads_to_prepare() {
    const auto file = uploads_to_prepare_file();
    // Nothing is written without a queue, without a settings folder, or when the queue says the
    // file may not be written.
    if (!upload_queue_ || !file || !upload_queue_->may_write(*file)) return;
    cloud::save_uploads_to_prepare(*file, uploads_to_prepare_);
}

void IngestJobs::save_pending_logs() {
    const auto file = pending_logs_file();
    // One that could not be read nor set aside at start-up keeps what it held.
    if (!upload_queue_ || !file || !upload_queue_->may_write(*file)) return;
    auto logs = cloud::logs_to_save(pending_cloud_logs_, *upload_queue_);
    // The timer comes here at each tick; comparing with what was last saved spares writing an
    // unchanged file every two seconds.
    if (logs == saved_logs_) return;
    cloud::save_pending_logs(*file, logs);
    saved_logs_ = std::move(logs);
}

void IngestJobs::on_cloud_log_timer() {
    if (upload_queue_ && !pending_cloud_logs_.empty()) {
        // One tick writes the logs that are due, cleans the staging folder, saves what is still
        // pending and has names looked up for the rest. The cleaner is also given the batches in
        // preparation, whose jobs the queue does not know yet.
        auto tick = cloud::write_cloud_transfer_logs(pending_cloud_logs_, *upload_queue_, std::time(nullptr));
        // Their sidecars are uploaded: the staging folder loses what no queued job names.
        if (const auto root = staging_root(); root && !tick.cleanable.empty())
            cloud::clean_cloud_staging(*root, *upload_queue_, batches_in_preparation());
        save_pending_logs();
        // One look-up at a time: while naming_logs_ is set, logs that need a name wait for a later
        // tick.
        if (!tick.to_name.empty() && !naming_logs_) name_cloud_logs(std::move(tick.to_name));
    }
    if (pending_cloud_logs_.empty()) cloud_log_timer_.stop();
    update_status_line();
}

void IngestJobs::name_cloud_logs(std::vector<cloud::LogToName> logs) {
    naming_logs_ = true;
    // The task shares ownership of the queue, so the queue outlives the look-up even if this
    // object lets go of it.
    bg::spawn(
        ui_.shared_from_this(), [queue = upload_queue_, logs] { return cloud::free_log_names(*queue, logs); },
        [logs](IngestUi& ui, bg::Outcome<std::vector<std::string>> names) {
            IngestJobs& jobs = ui.jobs();
            // Cleared before the tick below, which could not start another look-up otherwise. That
            // tick runs at once, so the names found need not wait for the timer.
            jobs.naming_logs_ = false;
            // A look-up that failed leaves the names to the next tick's.
            if (names) cloud::naming_done(jobs.pending_cloud_logs_, logs, *names);
            jobs.on_cloud_log_timer();
        });
}

void IngestJobs::try_again() {
    // Does nothing while a transfer is copying or when no choice has been handed over yet.
    if (ui_.transfer().copying() || !handed_over_) return;
    prepare(*handed_over_, &IngestJobs::on_retry_plan);
}

void IngestJobs::on_retry_plan(std::uint64_t batch, PlanOutcome result) {
    // The preparation ends first, whether or not the plan can be started. begin_ingest returns an
    // empty text when the run begins, else the reason, which is shown in the transfer window,
    // where Try again was pressed.
    end_preparation(batch);
    if (auto failure = begin_ingest(std::move(result)); !failure.empty())
        ui_.transfer_window().set_status_text(desktop::qt_text(failure));
}

std::optional<std::filesystem::path> IngestJobs::pending_logs_file() const {
    // The file lives beside the settings file. With no settings path, or a bare file name that has
    // no folder, there is no file, and the pending logs are neither restored nor saved.
    if (!ui_.settings_path() || !ui_.settings_path()->has_parent_path()) return std::nullopt;
    return ui_.settings_path()->parent_path() / "cloud-logs.json";
}

std::optional<std::filesystem::path> IngestJobs::uploads_to_prepare_file() const {
    if (!ui_.settings_path() || !ui_.settings_path()->has_parent_path()) return std::nullopt;
    return ui_.settings_path()->parent_path() / "uploads-to-prepare.json";
}

std::optional<std::filesystem::path> IngestJobs::staging_root() const {
    // With no root, on_cloud_log_timer skips the cleaning.
    return reelwarden::ingest::cloud_staging_root(ui_.settings_path());
}

}  // namespace reelwarden::ui::ingest
