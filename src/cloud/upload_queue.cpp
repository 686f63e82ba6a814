#include "cloud/upload_queue.h"

#include <algorithm>
#include <fmt/format.h>

#include "base/escaped_name.h"
#include "base/logging.h"
#include "cloud/http_agent.h"
#include "cloud/outcome_file.h"
#include "settings/stored_path.h"

namespace reelwarden::cloud {
namespace {

bool same_path(const Job& queued, const Job& job) {
    return settings::StoredPath::same_path(queued.path.native(), job.path.native());
}

bool same_file(const Job& queued, const Job& job) {
    return queued.account == job.account && queued.key == job.key && same_path(queued, job) &&
           queued.size == job.size && queued.mtime_ms == job.mtime_ms;
}

// Another local file queued under the job's key, unless it holds the same bytes: replacing that would leave
// the bucket with only one of the two.
bool other_file_under_key(const Job& queued, const Job& job) {
    if (queued.account != job.account || queued.key != job.key || same_path(queued, job)) return false;
    return !(queued.xxh64 && job.xxh64 && same_checksum(*queued.xxh64, *job.xxh64));
}

// A file is counted once however often it went up: a retried transfer log's later upload takes the place of
// its earlier row, so every figure of the panel counts files, not uploads.
void add_finished(std::vector<FinishedRow>& finished, FinishedRow row) {
    std::erase_if(finished, [&](const FinishedRow& r) { return r.account == row.account && r.path == row.path; });
    finished.push_back(std::move(row));
}

// The next look at the bucket for a cancelled file whose request may still be under way: the first within
// 30 s of the last, each pause twice the one before, the last just past the end of the request's time.
std::chrono::steady_clock::time_point next_look(const Job& job, int looks) {
    constexpr std::chrono::seconds first_pause{10};
    const auto sent = std::chrono::system_clock::time_point(std::chrono::milliseconds(job.sent_at_ms));
    const auto left = sent + std::chrono::seconds(HttpAgent::request_limit_seconds) + std::chrono::seconds(1) -
                      std::chrono::system_clock::now();
    const auto pause = first_pause * (1 << std::min(looks, 6));
    return std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::min<std::chrono::system_clock::duration>(pause, left));
}

std::uint64_t done_bytes(const Job& job) {
    if (job.completed) return job.size;
    const std::uint64_t part_size = job.part_size == 0 ? default_part_size : job.part_size;
    return std::min<std::uint64_t>(job.parts.size() * part_size, job.size);
}

}  // namespace

bool request_may_be_under_way(const Job& job, std::chrono::system_clock::time_point now) {
    if (!job.sent || job.sent_at_ms == 0) return false;
    const auto sent = std::chrono::system_clock::time_point(std::chrono::milliseconds(job.sent_at_ms));
    return now < sent + std::chrono::seconds(HttpAgent::request_limit_seconds);
}

std::string look_up_failure_text(std::string_view answer) {
    return fmt::format("the bucket couldn't be asked whether it went up: {}", answer);
}

UploadQueue::UploadQueue(std::optional<std::filesystem::path> file, std::vector<settings::CloudAccount> accounts,
                         SecretSource secret_source, RestoredQueue restored)
    : file_(restored.may_save ? std::move(file) : std::nullopt),
      secret_source_(std::move(secret_source)),
      jobs_(std::move(restored.jobs)),
      accounts_(std::move(accounts)),
      next_id_(restored.next_id),
      next_batch_(restored.next_batch) {
    for (StoredAbort& abort : restored.aborts) {
        to_abort_.push_back({std::move(abort.job), {}, {}, abort.cancelled, abort.unsettled});
        to_abort_.back().lost = abort.lost;
    }
    if (restored.set_aside) set_aside_.push_back(std::move(*restored.set_aside));
    if (file_) {
        RestoredOutcomes outcomes = restore_outcomes(outcome_file_for(*file_));
        outcomes_ = std::move(outcomes.outcomes);
        if (outcomes.set_aside) set_aside_.push_back(std::move(*outcomes.set_aside));
    }
    // A new ingest's batch is none whose outcomes are kept.
    if (!outcomes_.empty()) next_batch_ = std::max(next_batch_.load(), outcomes_.rbegin()->first + 1);
    restore_settling_lists();
}

void UploadQueue::restore_settling_lists() {
    // The ingest whose cancel the bucket still settles goes on from the last session: its files uploaded or
    // cancelled then are in the lists, so that the panel counts them beside the file it settles.
    for (const PendingAbort& pending : to_abort_) {
        if (!pending.looks_up()) continue;
        const auto rows = outcomes_.find(pending.job.batch);
        if (rows == outcomes_.end()) continue;
        const auto listed = [&](const std::vector<FinishedRow>& list, const BatchRow& row) {
            return std::ranges::any_of(list, [&](const FinishedRow& r) {
                return r.batch == rows->first && r.account == row.account && r.path == row.path;
            });
        };
        for (const BatchRow& row : rows->second) {
            const bool settling = std::ranges::any_of(to_abort_, [&](const PendingAbort& other) {
                return other.unsettled && other.job.account == row.account && other.job.path == row.path;
            });
            if (settling || listed(finished_, row) || listed(cancelled_, row)) continue;
            const FinishedRow finished{row.account, row.path, row.size, rows->first};
            if (row.outcome.kind == UploadOutcome::Kind::Cancelled)
                cancelled_.push_back(finished);
            else if (row.outcome.kind != UploadOutcome::Kind::Failed)
                finished_.push_back(finished);
        }
    }
}

void UploadQueue::save() const {
    if (!file_) return;
    std::vector<StoredAbort> aborts;
    {
        std::lock_guard lock(abort_lock_);
        for (const PendingAbort& pending : to_abort_)
            aborts.push_back({pending.job, pending.cancelled, pending.unsettled, pending.lost});
    }
    // A cancelled job whose attempt still runs is settled at the next start after a crash before that attempt
    // ends: by what the bucket holds when its request went out, else as cancelled, with its open upload aborted.
    for (const Job& job : cancelling_) aborts.push_back({job, true, true});
    save_queue_file(*file_, jobs_, aborts);
}

void UploadQueue::add_abort(const Job& job, bool cancelled) {
    if (!job.upload_id) return;
    std::lock_guard lock(abort_lock_);
    const auto known = std::find_if(to_abort_.begin(), to_abort_.end(), [&](const PendingAbort& pending) {
        return !pending.unsettled && pending.job.account == job.account && pending.job.upload_id == job.upload_id;
    });
    if (known == to_abort_.end())
        to_abort_.push_back({job, {}, {}, cancelled});
    else
        known->cancelled = known->cancelled || cancelled;
}

void UploadQueue::add_unsettled(const Job& job) {
    std::lock_guard lock(abort_lock_);
    to_abort_.push_back({job, {}, {}, true, true});
}

void UploadQueue::make_aborts_due() {
    std::lock_guard lock(abort_lock_);
    for (PendingAbort& pending : to_abort_) pending.retry_at = std::chrono::steady_clock::time_point::min();
}

void UploadQueue::wake_after_change() {
    { std::lock_guard lock(jobs_lock_); }
    changed_.notify_all();
}

void UploadQueue::prune_finished(const std::vector<Job>& jobs) {
    if (!std::all_of(jobs.begin(), jobs.end(), [](const Job& job) { return job.held; })) return;
    std::lock_guard lock(finished_lock_);
    finished_.clear();
    cancelled_.clear();
}

bool UploadQueue::is_paused() const {
    std::lock_guard lock(pause_lock_);
    return paused_at_.has_value();
}

void UploadQueue::refuse_shared_key(Job& job, const Job& queued) {
    const std::string message = fmt::format("another file, {}, is queued under this name in the bucket",
                                            base::escaped_path(queued.path));
    base::logging::get("reelwarden::cloud::upload")
        ->warn("{} is not uploaded as {}: {}", base::escaped_path(job.path), job.key, message);
    job.error = message;
    record_outcome(job, {UploadOutcome::Kind::Failed, message});
}

void UploadQueue::enqueue(std::vector<Job> jobs) {
    if (jobs.empty()) return;
    {
        std::lock_guard lock(jobs_lock_);
        // An ingest's files start the list of finished files again; a transfer log going up after its
        // ingest (batch 0) belongs to that list and starts none.
        if (std::any_of(jobs.begin(), jobs.end(), [](const Job& job) { return job.batch != 0; })) prune_finished(jobs_);
        {
            // A cancelled file queued again is no longer a cancelled one.
            std::lock_guard finished_lock(finished_lock_);
            std::erase_if(cancelled_, [&](const FinishedRow& row) {
                return std::any_of(jobs.begin(), jobs.end(),
                                   [&](const Job& job) { return job.account == row.account && job.path == row.path; });
            });
        }
        for (Job& job : jobs) {
            const auto same = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& q) { return same_file(q, job); });
            if (same != jobs_.end()) {
                same->held = same->held && job.held;
                same->error.reset();
                if (job.batch != 0) same->batch = job.batch;
                if (job.keep_existing) same->keep_existing = true;
                continue;
            }
            // Partitioned, not removed: the replaced jobs (this file's, or the same bytes') are wanted at the end.
            // Another file's job under the key stays.
            const auto gone = std::stable_partition(jobs_.begin(), jobs_.end(), [&](const Job& q) {
                return q.account != job.account || q.key != job.key || other_file_under_key(q, job);
            });
            // A replaced job's unfinished multipart upload would stay at the provider and be billed. A running
            // one is aborted too, once its run has ended.
            for (auto it = gone; it != jobs_.end(); ++it) add_abort(*it);
            jobs_.erase(gone, jobs_.end());
            job.id = next_id_.fetch_add(1);
            // Queued as failed, so that it is counted and can be retried: only one of the two can have the
            // object, which the look at the bucket before each upload makes sure of.
            const auto other = std::find_if(jobs_.begin(), jobs_.end(),
                                            [&](const Job& q) { return other_file_under_key(q, job); });
            if (other != jobs_.end()) refuse_shared_key(job, *other);
            jobs_.push_back(std::move(job));
        }
        save();
    }
    changed_.notify_all();
}

void UploadQueue::retry_failed() {
    {
        std::lock_guard lock(jobs_lock_);
        for (Job& job : jobs_) job.error.reset();
        save();
    }
    make_aborts_due();
    changed_.notify_all();
}

void UploadQueue::cancel_jobs(std::optional<std::uint64_t> id) {
    std::vector<Job> removed;
    {
        std::lock_guard lock(jobs_lock_);
        const auto chosen = std::stable_partition(jobs_.begin(), jobs_.end(),
                                                  [&](const Job& job) { return id && job.id != *id; });
        if (chosen == jobs_.end()) return;
        removed.assign(std::make_move_iterator(chosen), std::make_move_iterator(jobs_.end()));
        jobs_.erase(chosen, jobs_.end());
        // The running job is settled when its attempt ends (finish_attempt), by what the bucket then holds: a
        // request under way may still complete the object, which is then uploaded, not cancelled.
        const auto running = std::ranges::find(removed, running_id_.load(), &Job::id);
        if (running != removed.end()) {
            cancelling_.push_back(std::move(*running));
            removed.erase(running);
        }
        // One whose PUT or completion went out earlier (cut off by a quit, a crash or a passing failure) may be
        // in the bucket: it is asked first. The file keeps the record of each open upload until its abort is
        // confirmed: a quit, a crash or an abort that fails right after this would otherwise leave the upload
        // open with nothing to abort it.
        const auto sent = std::stable_partition(removed.begin(), removed.end(),
                                                [](const Job& job) { return !job.sent; });
        for (auto job = sent; job != removed.end(); ++job) add_unsettled(*job);
        removed.erase(sent, removed.end());
        for (const Job& job : removed) add_abort(job, true);
        for (const Job& job : removed) record_outcome(job, {UploadOutcome::Kind::Cancelled, {}});
        save();
        std::lock_guard finished_lock(finished_lock_);
        for (const Job& job : removed) cancelled_.push_back({job.account, job.path, job.size, job.batch});
    }
    changed_.notify_all();
}

void UploadQueue::pause() {
    {
        std::lock_guard lock(pause_lock_);
        if (!paused_at_) paused_at_ = std::chrono::system_clock::now();
    }
    changed_.notify_all();
}

void UploadQueue::resume() {
    {
        std::lock_guard lock(jobs_lock_);
        if (std::any_of(jobs_.begin(), jobs_.end(), [](const Job& job) { return job.held; })) {
            prune_finished(jobs_);
            for (Job& job : jobs_) job.held = false;
        }
    }
    {
        std::lock_guard lock(pause_lock_);
        paused_at_.reset();
    }
    {
        std::lock_guard lock(waiting_lock_);
        waiting_.reset();
    }
    make_aborts_due();
    wake_after_change();
}

void UploadQueue::set_accounts(std::vector<settings::CloudAccount> accounts) {
    {
        std::lock_guard lock(accounts_lock_);
        accounts_ = std::move(accounts);
    }
    {
        std::lock_guard lock(secrets_lock_);
        secrets_.clear();
    }
    make_aborts_due();
    wake_after_change();
}

std::uint64_t UploadQueue::new_batch() {
    const std::uint64_t batch = next_batch_.fetch_add(1);
    std::vector<std::uint64_t> queued;
    {
        std::lock_guard lock(jobs_lock_);
        for (const Job& job : jobs_) queued.push_back(job.batch);
        // A batch whose cancelled file the bucket may still settle keeps its rows, which its log is written from.
        std::lock_guard abort_lock(abort_lock_);
        for (const PendingAbort& pending : to_abort_)
            if (pending.looks_up()) queued.push_back(pending.job.batch);
    }
    std::lock_guard lock(outcomes_lock_);
    const auto dropped = std::erase_if(outcomes_, [&](const auto& entry) {
        return entry.first + 4 <= batch && std::find(queued.begin(), queued.end(), entry.first) == queued.end();
    });
    if (dropped > 0) save_outcomes_file();
    return batch;
}

std::optional<UploadFailure> UploadQueue::job_state(std::uint64_t id) const {
    std::lock_guard lock(jobs_lock_);
    if (std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& job) { return job.id == id; }))
        return UploadFailure::removed();
    if (is_paused() || stopping()) return UploadFailure::paused();
    return std::nullopt;
}

void UploadQueue::record_progress(const Job& job) {
    std::lock_guard lock(jobs_lock_);
    // A job cancelled while it runs keeps its progress too: its upload is the one to abort.
    Job* queued = nullptr;
    for (std::vector<Job>* list : {&jobs_, &cancelling_})
        if (const auto found = std::ranges::find(*list, job.id, &Job::id); !queued && found != list->end())
            queued = &*found;
    if (queued) {
        queued->xxh64 = job.xxh64;
        queued->upload_id = job.upload_id;
        queued->part_size = job.part_size;
        queued->parts = job.parts;
        queued->completed = job.completed;
        queued->sent = job.sent;
        queued->sent_at_ms = job.sent_at_ms;
    }
    save();
}

void UploadQueue::record_sent(Job& job) {
    job.sent = true;
    job.sent_at_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    record_progress(job);
}

void UploadQueue::record_answered(Job& job) {
    if (job.sent_at_ms == 0) return;
    job.sent_at_ms = 0;
    record_progress(job);
}

void UploadQueue::record_outcome(const Job& job, UploadOutcome outcome) {
    if (job.batch == 0) return;
    BatchRow row{job.account, job.path, job.key, job.xxh64, std::move(outcome), job.size};
    std::lock_guard lock(outcomes_lock_);
    auto& rows = outcomes_[job.batch];
    // By file too: a file refused for a key another file holds keeps its own row.
    std::erase_if(
        rows, [&](const BatchRow& r) { return r.account == row.account && r.key == row.key && r.path == row.path; });
    rows.push_back(std::move(row));
    save_outcomes_file();
}

void UploadQueue::save_outcomes_file() const {
    if (!file_) return;
    const std::filesystem::path file = outcome_file_for(*file_);
    if (may_write(file)) save_outcomes(file, outcomes_);
}

void UploadQueue::note_set_aside(SetAside set_aside) {
    std::lock_guard lock(set_aside_lock_);
    set_aside_.push_back(std::move(set_aside));
}

std::vector<SetAside> UploadQueue::set_aside_files() const {
    std::lock_guard lock(set_aside_lock_);
    return set_aside_;
}

bool UploadQueue::may_write(const std::filesystem::path& file) const {
    std::lock_guard lock(set_aside_lock_);
    return std::ranges::none_of(set_aside_,
                                [&](const SetAside& aside) { return !aside.kept_as && aside.file == file; });
}

std::vector<std::string> UploadQueue::connected_accounts() const {
    std::lock_guard lock(accounts_lock_);
    std::vector<std::string> ids;
    for (const settings::CloudAccount& account : accounts_)
        if (account.connected) ids.push_back(account.id);
    return ids;
}

bool UploadQueue::knows_account(const std::string& account_id) const {
    std::lock_guard lock(accounts_lock_);
    return std::any_of(accounts_.begin(), accounts_.end(),
                       [&](const settings::CloudAccount& a) { return a.id == account_id; });
}

std::expected<S3Client, UploadFailure> UploadQueue::s3_client_for_job(const std::string& account_id) {
    std::optional<settings::CloudAccount> account;
    {
        std::lock_guard lock(accounts_lock_);
        const auto found = std::find_if(accounts_.begin(), accounts_.end(),
                                        [&](const settings::CloudAccount& a) { return a.id == account_id; });
        if (found != accounts_.end()) account = *found;
    }
    if (!account) return std::unexpected(UploadFailure::permanent("the cloud account was removed"));
    std::optional<std::string> secret;
    {
        std::lock_guard lock(secrets_lock_);
        if (const auto found = secrets_.find(account_id); found != secrets_.end()) secret = found->second;
    }
    if (!secret) {
        auto loaded = secret_source_(account_id);  // the credential store may block: no lock held
        if (!loaded) return std::unexpected(UploadFailure::permanent(loaded.error()));
        secret = *loaded;
        std::lock_guard lock(secrets_lock_);
        secrets_[account_id] = *secret;
    }
    S3Client client = S3Client::create(*account, std::move(*secret));
    client.agent = std::make_shared<HttpAgent>(stopping_.get_token());
    return client;
}

QueueSnapshot UploadQueue::snapshot_all() const {
    QueueSnapshot snapshot;
    std::lock_guard lock(jobs_lock_);
    const std::uint64_t running = running_id_.load();
    const std::uint64_t running_bytes = running_bytes_.load();
    for (const std::vector<Job>* list : {&jobs_, &cancelling_})
        for (const Job& job : *list) {
            const bool is_running = job.id == running;
            snapshot.rows.push_back({job.account, job.path, job.error, job.id, job.size,
                                     is_running ? std::min(running_bytes, job.size) : done_bytes(job), job.batch,
                                     job.held, is_running, job.note});
        }
    std::lock_guard finished_lock(finished_lock_);
    snapshot.finished = finished_;
    snapshot.cancelled = cancelled_;
    std::lock_guard pause_lock(pause_lock_);
    snapshot.paused_at = paused_at_;
    std::lock_guard waiting_lock(waiting_lock_);
    snapshot.waiting = waiting_;
    std::lock_guard abort_lock(abort_lock_);
    for (const PendingAbort& pending : to_abort_) {
        const Job& job = pending.job;
        if (pending.unsettled)
            snapshot.look_ups.push_back(
                {job.account, job.path, job.size, is_failed_look_up(pending) ? pending.answer : std::nullopt, job.id});
        else if (pending.answer && !pending.dismissed)
            snapshot.refused_aborts.push_back({job.account, job.path, job.size, *pending.answer, job.id});
    }
    return snapshot;
}

std::vector<BatchRow> UploadQueue::batch_rows(std::uint64_t batch) const {
    std::lock_guard lock(outcomes_lock_);
    const auto found = outcomes_.find(batch);
    return found == outcomes_.end() ? std::vector<BatchRow>{} : found->second;
}

BatchSummary UploadQueue::batch_summary(std::uint64_t batch, const std::string& account_id) const {
    BatchSummary summary;
    std::vector<std::filesystem::path> settling;  // cancelled files the bucket is still to settle
    {
        std::lock_guard lock(jobs_lock_);
        const std::uint64_t running = running_id_.load();
        const std::uint64_t running_bytes = running_bytes_.load();
        const auto connected = connected_accounts();
        summary.connected = std::find(connected.begin(), connected.end(), account_id) != connected.end();
        summary.paused = is_paused();
        std::vector<const Job*> queued;
        for (const std::vector<Job>* list : {&jobs_, &cancelling_})
            for (const Job& job : *list) queued.push_back(&job);
        for (const Job* listed : queued) {
            const Job& job = *listed;
            if (job.batch != batch || job.account != account_id) continue;
            summary.held = summary.held || job.held;
            FileState state;
            if (job.error) {
                state = {FileState::Kind::Failed, 0.0F, *job.error};
                ++summary.failed;
            } else if (job.id == running) {
                const std::uint64_t sent = std::min(running_bytes, job.size);
                const float fraction = job.size == 0 ? 1.0F : static_cast<float>(sent) / static_cast<float>(job.size);
                state = {FileState::Kind::Uploading, fraction, {}};
                ++summary.pending;
                summary.bytes_left += job.size - sent;
            } else {
                ++summary.pending;
                summary.bytes_left += job.size;
            }
            summary.files.insert_or_assign(job.path, std::move(state));
        }
        // A cancelled file the bucket is yet to be asked about has no row yet: it counts as uploading, or as
        // failed while the bucket cannot be asked.
        std::lock_guard abort_lock(abort_lock_);
        for (const PendingAbort& pending : to_abort_) {
            if (pending.job.batch != batch || pending.job.account != account_id) continue;
            if (!pending.unsettled) {
                if (pending.looks_up()) ++summary.may_change;
                continue;
            }
            settling.push_back(pending.job.path);
            if (is_failed_look_up(pending)) {
                ++summary.failed;
                summary.files.insert_or_assign(
                    pending.job.path, FileState{FileState::Kind::Failed, 0.0F, look_up_failure_text(*pending.answer)});
            } else {
                ++summary.pending;
            }
        }
    }
    std::lock_guard lock(outcomes_lock_);
    const auto found = outcomes_.find(batch);
    if (found == outcomes_.end()) return summary;
    for (const BatchRow& row : found->second) {
        if (row.account != account_id) continue;
        switch (row.outcome.kind) {
            case UploadOutcome::Kind::Uploaded:
            case UploadOutcome::Kind::AlreadyThere: ++summary.done; break;
            case UploadOutcome::Kind::Failed:
                // A queued one is counted as failed there, one the bucket is still to settle as it stands; one
                // never queued (its key held by another file) here.
                if (!summary.files.contains(row.path) && std::ranges::find(settling, row.path) == settling.end())
                    ++summary.failed;
                break;
            case UploadOutcome::Kind::Cancelled:
                if (!summary.files.contains(row.path)) ++summary.cancelled;
                break;
        }
    }
    return summary;
}

void UploadQueue::abort_later(const Job& job) {
    {
        std::lock_guard lock(jobs_lock_);
        add_abort(job);
        save();
    }
    changed_.notify_all();
}

void UploadQueue::dismiss_abort(std::uint64_t id) {
    {
        std::lock_guard lock(jobs_lock_);
        {
            std::lock_guard abort_lock(abort_lock_);
            const auto found = std::ranges::find_if(to_abort_, [&](const PendingAbort& pending) {
                return pending.answer && !pending.unsettled && !pending.dismissed && pending.job.id == id;
            });
            if (found == to_abort_.end()) return;
            if (found->looks_up()) {
                // Its completion may have landed since the last look: the bucket is asked first (settle_cancelled).
                found->dismissed = true;
                found->retry_at = std::chrono::steady_clock::time_point::min();
            } else {
                base::logging::get("reelwarden::cloud::upload")
                    ->warn("the unfinished upload of {} is left in the bucket at the user's word: {}", found->job.key,
                           *found->answer);
                to_abort_.erase(found);
            }
        }
        save();
    }
    changed_.notify_all();
}

void UploadQueue::look_up_lost_rows(const std::vector<Job>& jobs) {
    if (set_aside_files().empty()) return;  // the rows are all there: a job without one was never uploaded
    {
        std::lock_guard lock(jobs_lock_);
        const auto same = [](const Job& a, const Job& b) {
            return a.batch == b.batch && a.account == b.account && a.key == b.key && a.path == b.path;
        };
        std::vector<Job> lost;
        {
            std::lock_guard outcomes_lock(outcomes_lock_);
            for (const Job& job : jobs) {
                const auto rows = outcomes_.find(job.batch);
                const bool has_row = rows != outcomes_.end() && std::ranges::any_of(rows->second, [&](const BatchRow& r) {
                    return r.account == job.account && r.key == job.key && r.path == job.path;
                });
                const bool queued = std::ranges::any_of(jobs_, [&](const Job& q) { return same(q, job); }) ||
                                    std::ranges::any_of(cancelling_, [&](const Job& q) { return same(q, job); });
                if (!has_row && !queued) lost.push_back(job);
            }
        }
        if (lost.empty()) return;
        {
            std::lock_guard abort_lock(abort_lock_);
            for (Job& job : lost) {
                if (std::ranges::any_of(to_abort_, [&](const PendingAbort& p) { return same(p.job, job); })) continue;
                base::logging::get("reelwarden::cloud::upload")
                    ->info("the record of {} was set aside: the bucket is asked whether it went up", job.key);
                // Only an object that is this copy makes it uploaded; nothing of it is aborted.
                job.sent = true;
                job.sent_at_ms = 0;
                job.upload_id.reset();
                job.error.reset();
                to_abort_.push_back({std::move(job), {}, {}, false, true});
                to_abort_.back().lost = true;
            }
        }
        save();
    }
    changed_.notify_all();
}

std::vector<Job> UploadQueue::due_aborts() const { return due_records(false); }

std::vector<Job> UploadQueue::due_look_ups() const { return due_records(true); }

std::vector<std::string> UploadQueue::switched_off_accounts() const {
    std::lock_guard lock(accounts_lock_);
    std::vector<std::string> ids;
    for (const settings::CloudAccount& account : accounts_)
        if (!account.connected) ids.push_back(account.id);
    return ids;
}

bool UploadQueue::is_failed_look_up(const PendingAbort& pending) {
    return pending.unsettled && pending.answer && !pending.retry_at;
}

bool UploadQueue::waits_for_account(const PendingAbort& pending, const std::vector<std::string>& switched_off) {
    return pending.looks_up() && std::ranges::find(switched_off, pending.job.account) != switched_off.end();
}

std::vector<Job> UploadQueue::due_records(bool look_ups) const {
    const auto now = std::chrono::steady_clock::now();
    const std::vector<std::string> switched_off = switched_off_accounts();
    std::lock_guard lock(abort_lock_);
    std::vector<Job> due;
    for (const PendingAbort& pending : to_abort_)
        if (pending.looks_up() == look_ups && !waits_for_account(pending, switched_off) && pending.due(now))
            due.push_back(pending.job);
    return due;
}

void UploadQueue::settle_abort(const Job& job, const AbortOutcome& outcome) {
    std::lock_guard lock(jobs_lock_);
    {
        std::lock_guard abort_lock(abort_lock_);
        const auto found = std::find_if(to_abort_.begin(), to_abort_.end(), [&](const PendingAbort& pending) {
            return !pending.unsettled && pending.job.account == job.account && pending.job.upload_id == job.upload_id;
        });
        if (found == to_abort_.end()) return;
        const bool settled = outcome.kind == AbortOutcome::Kind::Settled ||
                             (outcome.kind == AbortOutcome::Kind::Unsupported && !found->cancelled);
        if (settled) {
            to_abort_.erase(found);
        } else {
            found->answer = outcome.answer;
            found->retry_at.reset();
            if (outcome.kind == AbortOutcome::Kind::Transient)
                found->retry_at = std::chrono::steady_clock::now() + transient_wait;
            return;  // the record in the file is as it was
        }
    }
    save();
}

void UploadQueue::settle_cancelled(const Job& job, const CancelledLookUp& look_up) {
    const auto log = base::logging::get("reelwarden::cloud::upload");
    std::lock_guard lock(jobs_lock_);
    Job settled;
    bool had_row = false;
    bool dismissed = false;
    bool lost = false;
    {
        std::lock_guard abort_lock(abort_lock_);
        const auto found = std::ranges::find_if(to_abort_, [&](const PendingAbort& pending) {
            return pending.looks_up() && pending.job.id == job.id && pending.job.account == job.account;
        });
        if (found == to_abort_.end()) return;
        settled = found->job;
        had_row = !found->unsettled;
        lost = found->lost;
        dismissed = found->dismissed && look_up.kind != CancelledLookUp::Kind::Stored;
        if (dismissed) {
            // Asked once more, as the user's Dismiss does: the row stays cancelled, the parts where they are.
            log->warn("the unfinished upload of {} is left in the bucket at the user's word: {}", job.key,
                      found->answer.value_or(look_up.answer));
            to_abort_.erase(found);
        } else if (look_up.kind == CancelledLookUp::Kind::UnderWay) {
            // Nothing is settled while its request may still land: the bucket is asked again after a pause that
            // grows, the last look at the end of the request's time.
            log->info("the cancelled upload of {} is not in the bucket, but its request may still be under way",
                      job.key);
            found->retry_at = next_look(found->job, found->looks++);
            return;  // the record in the file is as it was
        } else if (look_up.kind == CancelledLookUp::Kind::Transient ||
                   look_up.kind == CancelledLookUp::Kind::Permanent) {
            log->warn("cannot ask the bucket whether the cancelled upload of {} went up: {}", job.key, look_up.answer);
            found->retry_at.reset();
            if (look_up.kind == CancelledLookUp::Kind::Transient)
                found->retry_at = std::chrono::steady_clock::now() + transient_wait;
            if (had_row) return;  // its refused abort stays as it was shown
            found->answer = look_up.answer;
        } else if (look_up.kind == CancelledLookUp::Kind::NotStored &&
                   look_up.abort.kind != AbortOutcome::Kind::Settled) {
            // Its upload is still open: the abort is tried again, each time after a look at the bucket.
            *found = {settled, look_up.abort.answer, {}, true, false};
            if (look_up.abort.kind == AbortOutcome::Kind::Transient)
                found->retry_at = std::chrono::steady_clock::now() + transient_wait;
        } else {
            to_abort_.erase(found);
        }
    }
    if (dismissed) {
        save();
        return;
    }
    if (look_up.kind == CancelledLookUp::Kind::Permanent) {
        // Until the bucket can be asked, its row says so, and the panel shows it under Failed for Retry failed.
        record_outcome(settled, {UploadOutcome::Kind::Failed, look_up_failure_text(look_up.answer)});
        save();
        return;
    }
    if (look_up.kind == CancelledLookUp::Kind::Transient) return;
    const bool stored = look_up.kind == CancelledLookUp::Kind::Stored;
    if (lost && !stored) {
        // Not in the bucket: its log says "not uploaded", as it is.
        save();
        return;
    }
    if (stored)
        log->info("uploaded {}: its request went out before the cancel took hold", job.key);
    else if (!had_row)
        log->info("upload of {} cancelled", job.key);
    if (stored || !had_row)
        record_outcome(settled, {stored ? UploadOutcome::Kind::Uploaded : UploadOutcome::Kind::Cancelled, {}});
    save();
    std::lock_guard finished_lock(finished_lock_);
    if (stored) {
        // Written cancelled before the bucket came to hold it: it is one of the uploaded files now.
        if (had_row)
            std::erase_if(cancelled_, [&](const FinishedRow& row) {
                return row.account == settled.account && row.path == settled.path && row.batch == settled.batch;
            });
        add_finished(finished_, {settled.account, settled.path, settled.size, settled.batch});
    } else if (!had_row) {
        cancelled_.push_back({settled.account, settled.path, settled.size, settled.batch});
    }
}

void UploadQueue::stop() {
    {
        std::lock_guard lock(jobs_lock_);
        stopping_.request_stop();
    }
    changed_.notify_all();
}

std::optional<Job> UploadQueue::wait_for_job() {
    std::unique_lock lock(jobs_lock_);
    for (;;) {
        if (stopping()) return std::nullopt;
        // Aborts come first; one refused for a passing reason is due again after the wait for those.
        std::optional<std::chrono::steady_clock::time_point> next_abort;
        {
            const auto now = std::chrono::steady_clock::now();
            const std::vector<std::string> switched_off = switched_off_accounts();
            std::lock_guard abort_lock(abort_lock_);
            for (const PendingAbort& pending : to_abort_) {
                if (waits_for_account(pending, switched_off)) continue;  // switching it on wakes the thread
                if (pending.due(now)) return std::nullopt;
                if (pending.retry_at && (!next_abort || *pending.retry_at < *next_abort)) next_abort = pending.retry_at;
            }
        }
        const auto wait = [&] {
            if (next_abort)
                changed_.wait_until(lock, *next_abort);
            else
                changed_.wait(lock);
        };
        if (is_paused()) {
            wait();
            continue;
        }
        const auto eligible = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) {
            if (job.error || job.held) return false;
            std::lock_guard accounts_lock(accounts_lock_);
            const auto account = std::find_if(accounts_.begin(), accounts_.end(),
                                              [&](const settings::CloudAccount& a) { return a.id == job.account; });
            return account == accounts_.end() || account->connected;
        });
        if (eligible != jobs_.end()) {
            Job job = *eligible;
            running_bytes_.store(0);
            running_id_.store(job.id);
            return job;
        }
        wait();
    }
}

void UploadQueue::finish_attempt(const Job& job, const AttemptResult& result) {
    const auto log = base::logging::get("reelwarden::cloud::upload");
    std::unique_lock lock(jobs_lock_);
    running_id_.store(0);
    const auto queued = [&] {
        return std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& q) { return q.id == job.id; });
    };
    // Cancelled by the user while this attempt ran: settled now, by what the attempt left in the bucket.
    std::optional<Job> cancelled;
    if (const auto found = std::ranges::find(cancelling_, job.id, &Job::id); found != cancelling_.end()) {
        cancelled = std::move(*found);
        cancelling_.erase(found);
    }
    // Its PUT or completion went out, and may have stored the object though the attempt saw no answer that
    // says so (the program ends, the connection broke): the bucket, asked next, tells which row it gets and
    // whether anything is left to abort.
    if (!result && cancelled && job.sent) {
        log->info("upload of {} cancelled while its request was under way: the bucket is asked whether it went up",
                  job.key);
        Job unsettled = job;
        unsettled.batch = cancelled->batch;
        add_unsettled(unsettled);
        save();
        return;
    }
    // Whatever ended the attempt (a pause, a failed part, the removal itself), a job that leaves the queue
    // with an open multipart upload has it aborted, or the provider keeps and bills it for good. A completed
    // upload has no upload id left: nothing is aborted for it.
    if (job.upload_id && (result || queued() == jobs_.end())) {
        add_abort(job, cancelled && !result);
        if (!result) save();
    }
    if (!result && cancelled) {
        log->info("upload of {} cancelled", job.key);
        record_outcome(*cancelled, {UploadOutcome::Kind::Cancelled, {}});
        save();
        std::lock_guard finished_lock(finished_lock_);
        cancelled_.push_back({cancelled->account, cancelled->path, cancelled->size, cancelled->batch});
        return;
    }
    if (result) {
        log->info("uploaded {}", job.key);
        const auto found = queued();
        Job done = found != jobs_.end() ? *found : job;
        if (cancelled) done.batch = cancelled->batch;
        // On disk before the job leaves the file: whatever stops the program next, the log knows it went up.
        record_outcome(done, {*result, {}});
        std::erase_if(jobs_, [&](const Job& q) { return q.id == job.id; });
        save();
        {
            std::lock_guard finished_lock(finished_lock_);
            add_finished(finished_, {done.account, done.path, done.size, done.batch});
        }
        {
            std::lock_guard waiting_lock(waiting_lock_);
            waiting_.reset();
        }
        return;
    }
    const UploadFailure& failure = result.error();
    // Whatever the abandoned request answered, the job stays as it is for the next run.
    if (stopping()) {
        log->info("upload of {} stopped as the program ends", job.key);
        return;
    }
    switch (failure.kind) {
        case UploadFailure::Kind::Transient: {
            log->info("upload of {} paused: {}", job.key, failure.message);
            {
                std::lock_guard waiting_lock(waiting_lock_);
                if (!waiting_) waiting_ = Waiting{std::chrono::system_clock::now(), {}};
                waiting_->message = failure.message;
            }
            changed_.wait_for(lock, transient_wait);
            return;
        }
        case UploadFailure::Kind::Permanent: {
            log->warn("upload of {} failed: {}", job.key, failure.message);
            if (const auto found = queued(); found != jobs_.end()) {
                found->error = failure.message;
                record_outcome(*found, {UploadOutcome::Kind::Failed, failure.message});
            }
            save();
            return;
        }
        case UploadFailure::Kind::Paused: log->info("upload of {} paused", job.key); return;
        case UploadFailure::Kind::Removed: log->info("upload of {} cancelled", job.key); return;
    }
}

}  // namespace reelwarden::cloud
