#pragma once
// The one shared upload queue of a run: the jobs (mirrored to uploads.json), the pause and waiting
// states, the running job's progress, the accounts with their cached secrets, and the records the
// windows show. Locks are always taken in this order: jobs, accounts, finished, pause, waiting,
// outcomes, abort list, secrets, set-aside files.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/kept_file.h"
#include "cloud/s3_client.h"
#include "cloud/upload_failure.h"
#include "cloud/upload_file.h"
#include "cloud/upload_job.h"
#include "settings/cloud_account.h"

namespace reelwarden::cloud {

struct UploadOutcome {
    enum class Kind { Uploaded, AlreadyThere, Failed, Cancelled };
    Kind kind = Kind::Uploaded;
    std::string message;  // for Failed
    bool operator==(const UploadOutcome&) const = default;
};

struct FinishedRow {
    std::string account;
    std::filesystem::path path;
    std::uint64_t size = 0;
    std::uint64_t batch = 0;  // the ingest that queued it; 0: none (a transfer log)
    bool operator==(const FinishedRow&) const = default;
};

// A file's final outcome within its batch.
struct BatchRow {
    std::string account;
    std::filesystem::path path;
    std::string key;
    std::optional<std::string> xxh64;
    UploadOutcome outcome;
    std::uint64_t size = 0;
    bool operator==(const BatchRow&) const = default;
};

// Uploads fail for a passing reason: since the first such failure, with the latest message.
struct Waiting {
    std::chrono::system_clock::time_point since;
    std::string message;
    bool operator==(const Waiting&) const = default;
};

struct JobRow {
    std::string account;
    std::filesystem::path path;
    std::optional<std::string> error;
    std::uint64_t id = 0;
    std::uint64_t size = 0;
    std::uint64_t done = 0;  // bytes at the provider, at most size
    std::uint64_t batch = 0;
    bool held = false;
    bool running = false;
    std::string note{};  // what goes up without it
    bool operator==(const JobRow&) const = default;
};

// How one queued file of a batch stands.
struct FileState {
    enum class Kind { Waiting, Uploading, Failed };
    Kind kind = Kind::Waiting;
    float fraction = 0.0F;  // for Uploading, 0 to 1
    std::string error;      // for Failed
    bool operator==(const FileState&) const = default;
};

// One batch and one account as the transfer window and the cloud transfer log see it.
struct BatchSummary {
    std::map<std::filesystem::path, FileState> files;  // queued files; a later job of the same path wins
    std::uint64_t pending = 0;                         // queued without an error, held and running ones included
    std::uint64_t failed = 0;                          // queued with an error, or a Failed row whose file is not queued
    std::uint64_t done = 0;                            // outcome rows Uploaded or AlreadyThere
    std::uint64_t cancelled = 0;                       // outcome rows Cancelled whose file is not queued again
    std::uint64_t bytes_left = 0;
    // Cancelled files whose upload the provider kept open after their request had gone out: the bucket may
    // still come to hold them, which changes their row.
    std::uint64_t may_change = 0;
    bool held = false;
    bool paused = false;
    bool connected = false;
    bool operator==(const BatchSummary&) const = default;
};

// A cancelled file whose unfinished upload the provider refused to abort: its parts are still in the
// bucket, and the abort is tried again.
struct AbortRow {
    std::string account;
    std::filesystem::path path;
    std::uint64_t size = 0;
    std::string answer;    // what the provider answered
    std::uint64_t id = 0;  // the cancelled job's
    bool operator==(const AbortRow&) const = default;
};

// A cancelled file whose request had gone out: its row waits for the bucket's word.
struct LookUpRow {
    std::string account;
    std::filesystem::path path;
    std::uint64_t size = 0;
    std::optional<std::string> failure;  // the bucket could not be asked; asked again at the next retry
    std::uint64_t id = 0;                // the cancelled job's
    bool operator==(const LookUpRow&) const = default;
};

struct QueueSnapshot {
    std::vector<JobRow> rows;
    std::vector<FinishedRow> finished;
    std::vector<AbortRow> refused_aborts;
    std::vector<LookUpRow> look_ups;
    std::vector<FinishedRow> cancelled;  // removed by the user since `finished` was last emptied, never uploaded
    std::optional<Waiting> waiting;
    std::optional<std::chrono::system_clock::time_point> paused_at;
};

// How the provider answered an abort the upload thread sent.
struct AbortOutcome {
    enum class Kind {
        Settled,    // aborted or gone already: the record goes
        Transient,  // tried again after the queue's wait for passing failures
        Permanent,  // tried again at the next retry (Retry failed, Resume, new accounts, a restart)
        // The provider aborts no uploads: the parts stay. A file the user cancelled keeps its record, shown
        // as failed as the cancel promised, like Permanent; an upload the queue gave up on its own settles.
        Unsupported,
    };
    Kind kind = Kind::Settled;
    std::string answer;  // for Transient, Permanent and Unsupported
    bool operator==(const AbortOutcome&) const = default;
};

// What the bucket answered for a file cancelled after its PUT or its completion went out, which may have
// stored the object though no answer said so.
struct CancelledLookUp {
    enum class Kind {
        Stored,     // the object is this copy: the file went up
        NotStored,  // it is not, after the upload it had begun was aborted: the file is cancelled
        Transient,  // asked again after the queue's wait for passing failures
        Permanent,  // asked again at the next retry (Retry failed, Resume, new accounts, a restart)
        // It is not, but its PUT or completion may still be under way: nothing is settled, and the bucket is
        // asked again after growing pauses until that request's time is up.
        UnderWay,
    };
    Kind kind = Kind::NotStored;
    std::string answer;  // for Transient and Permanent
    // For NotStored: Settled when nothing of it is left open, else how the provider refused the abort (the
    // upload may still complete: the bucket is asked again, first thing, at each retry of the abort).
    AbortOutcome abort{};
    bool operator==(const CancelledLookUp&) const = default;
};

// Whether a PUT or completion of the job may still be under way at `now`: one went out, and the limit on a
// request's whole time has not passed since (a request cut off on our side may still be carried out).
bool request_may_be_under_way(const Job& job, std::chrono::system_clock::time_point now);

// The failure of a cancelled file whose bucket could not be asked whether its request stored it.
std::string look_up_failure_text(std::string_view answer);

// An account id's secret key, or the text of why it cannot be had.
using SecretSource = std::function<std::expected<std::string, std::string>(const std::string& account_id)>;

// How an attempt at a job ended: a success kind (Uploaded or AlreadyThere) or a failure.
using AttemptResult = std::expected<UploadOutcome::Kind, UploadFailure>;

class UploadQueue {
public:
    // How long the upload thread waits after a passing failure, unless the queue changes first.
    static constexpr std::chrono::seconds transient_wait{30};

    UploadQueue(std::optional<std::filesystem::path> file, std::vector<settings::CloudAccount> accounts,
                SecretSource secret_source, RestoredQueue restored);
    UploadQueue(const UploadQueue&) = delete;
    UploadQueue& operator=(const UploadQueue&) = delete;

    // Adds each job, or folds it into a queued job for the same file; a job for the same account, key and
    // file but another size or time replaces the queued one. A job for a key another file is queued under
    // is queued failed: it is logged and recorded as failed in its batch, and a retry tries it. A held job
    // (one the last run left to be made) waits for Resume as the restored ones do.
    void enqueue(std::vector<Job> jobs);
    void retry_failed();
    // The job with this id, or every job when none is given. A job whose attempt runs is settled when that
    // attempt ends: uploaded when it completed the object, else cancelled (and its upload aborted). A job
    // whose PUT or completion went out is settled by what the bucket holds (due_look_ups), before any row
    // or abort is written for it.
    void cancel_jobs(std::optional<std::uint64_t> id);
    void pause();
    // Releases held jobs and ends the pause and the waiting state.
    void resume();
    void set_accounts(std::vector<settings::CloudAccount> accounts);
    // The next ingest's batch number; drops outcome records of batches four or more before it.
    std::uint64_t new_batch();
    // None: the job may go on. Removed wins over Paused.
    std::optional<UploadFailure> job_state(std::uint64_t id) const;
    // Copies the upload progress (checksum, upload id, part size, parts, completion) into the queued job and
    // saves.
    void record_progress(const Job& job);
    // Marks the job's PUT or completion as going out now, and saves it before it goes.
    void record_sent(Job& job);
    // The provider answered that request (done, or refused for good): it is under way no more, and saves that.
    void record_answered(Job& job);
    void record_outcome(const Job& job, UploadOutcome outcome);
    std::vector<std::string> connected_accounts() const;
    // Whether the account is in the queue's copy of the accounts.
    bool knows_account(const std::string& account_id) const;
    std::expected<S3Client, UploadFailure> s3_client_for_job(const std::string& account_id);

    QueueSnapshot snapshot_all() const;
    std::vector<BatchRow> batch_rows(std::uint64_t batch) const;
    BatchSummary batch_summary(std::uint64_t batch, const std::string& account_id) const;

    // A job whose multipart upload is to be aborted at the provider: kept in uploads.json until the upload
    // thread has sent the abort and the provider confirmed it (or answered that the upload is gone).
    void abort_later(const Job& job);

    // Forgets the refused abort of the cancelled job with this id (one the snapshot shows): its parts stay in
    // the bucket, as the user accepts. One whose request went out is forgotten after the bucket was asked
    // once more: a completion that landed since makes it uploaded.
    void dismiss_abort(std::uint64_t id);

    // After a record of the queue was set aside at start-up, the jobs of an ingest that may have lost their rows
    // with it (neither queued nor settling, and without a row): each is looked up in the bucket, and gets an
    // "uploaded" row when it holds this copy, else none, before its log is written.
    void look_up_lost_rows(const std::vector<Job>& jobs);

    // The kept files met unreadable at start-up (this queue's, and the pending cloud transfer logs' noted by
    // their reader), for the main window to name.
    void note_set_aside(SetAside set_aside);
    std::vector<SetAside> set_aside_files() const;
    // False for a kept file that could not be read nor set aside: nothing overwrites it this run.
    bool may_write(const std::filesystem::path& file) const;

    // Asks the upload thread to end: a request under way is abandoned, the attempt ends as paused and the
    // job stays queued with its progress, for the next run.
    void stop();
    bool stopping() const { return stopping_.stop_requested(); }

    // The upload thread's side.
    // Copies of the pending aborts that are due now.
    std::vector<Job> due_aborts() const;
    void settle_abort(const Job& job, const AbortOutcome& outcome);
    // Copies of the cancelled jobs whose row waits for the bucket's answer, and of those whose request went out
    // and whose abort is due again (the bucket may hold them by now), due now; none of an account switched
    // off. The first are counted as uploading in their batch until settled, or failed while the bucket
    // cannot be asked.
    std::vector<Job> due_look_ups() const;
    // Records the row the bucket's answer gives: uploaded, or cancelled, its abort kept while the provider
    // refuses it. A cancelled row the bucket now contradicts is written again as uploaded.
    void settle_cancelled(const Job& job, const CancelledLookUp& look_up);
    // Waits until a job may be uploaded and returns a copy; none when pending aborts are due or the queue stops.
    std::optional<Job> wait_for_job();
    // Records how an attempt ended; after a passing failure waits up to transient_wait for a change.
    void finish_attempt(const Job& job, const AttemptResult& result);
    void set_running(std::uint64_t id) {
        running_bytes_.store(0);
        running_id_.store(id);
    }
    void set_running_bytes(std::uint64_t bytes) { running_bytes_.store(bytes); }
    std::uint64_t running_id() const { return running_id_.load(); }

private:
    // A pending abort; `retry_at` and `answer` are set after a failed try.
    struct PendingAbort {
        Job job;
        std::optional<std::string> answer;
        std::optional<std::chrono::steady_clock::time_point> retry_at;  // none and answered: at the next retry
        bool cancelled = false;                                         // the user cancelled the file
        // Cancelled when its request may have stored the object, or while its attempt ran when the program
        // ended: it has no row yet; the bucket tells which it gets, and then whether an abort is due.
        bool unsettled = false;
        int looks = 0;           // at the bucket while its request may still be under way
        bool dismissed = false;  // by the user: forgotten once the bucket was asked once more
        bool lost = false;       // unsettled because its row went with a record set aside: never cancelled
        bool due(std::chrono::steady_clock::time_point now) const { return retry_at ? *retry_at <= now : !answer; }
        // Settled by a look at the bucket first: no row yet, or a cancelled row its request may still prove
        // wrong.
        bool looks_up() const { return unsettled || (cancelled && job.sent); }
    };

    void save() const;                                       // job lock held; takes the abort lock
    void save_outcomes_file() const;                         // outcomes lock held
    void refuse_shared_key(Job& job, const Job& queued);     // job lock held; takes the outcomes lock
    void add_abort(const Job& job, bool cancelled = false);  // job lock held; takes the abort lock
    void add_unsettled(const Job& job);                      // job lock held; takes the abort lock
    void make_aborts_due();
    // Wakes the thread after a change made under another lock than the job lock: the job lock taken first makes
    // sure the thread is either waiting or yet to look, so the wake-up is not lost between its look and its wait.
    void wake_after_change();
    void restore_settling_lists();  // at start-up, before any lock is wanted
    std::vector<Job> due_records(bool look_ups) const;
    // An unsettled record whose bucket could not be asked for a lasting reason: asked again at the next retry.
    static bool is_failed_look_up(const PendingAbort& pending);
    // A look-up waits while its account is switched off: the bucket is not asked.
    static bool waits_for_account(const PendingAbort& pending, const std::vector<std::string>& switched_off);
    std::vector<std::string> switched_off_accounts() const;  // takes the accounts lock
    void prune_finished(const std::vector<Job>& jobs);       // job lock held
    bool is_paused() const;

    const std::optional<std::filesystem::path> file_;
    const SecretSource secret_source_;

    mutable std::mutex jobs_lock_;
    std::condition_variable changed_;
    std::vector<Job> jobs_;
    // Cancelled while their attempt runs: shown and counted as uploading until it ends.
    std::vector<Job> cancelling_;

    mutable std::mutex accounts_lock_;
    std::vector<settings::CloudAccount> accounts_;

    mutable std::mutex finished_lock_;
    std::vector<FinishedRow> finished_;
    std::vector<FinishedRow> cancelled_;

    mutable std::mutex pause_lock_;
    std::optional<std::chrono::system_clock::time_point> paused_at_;

    mutable std::mutex waiting_lock_;
    std::optional<Waiting> waiting_;

    mutable std::mutex outcomes_lock_;
    std::map<std::uint64_t, std::vector<BatchRow>> outcomes_;

    mutable std::mutex abort_lock_;
    std::vector<PendingAbort> to_abort_;

    mutable std::mutex secrets_lock_;
    std::map<std::string, std::string> secrets_;

    mutable std::mutex set_aside_lock_;
    std::vector<SetAside> set_aside_;

    // Requested under the job lock, so that a wait under it cannot miss it.
    std::stop_source stopping_;

    std::atomic<std::uint64_t> running_bytes_ = 0;
    std::atomic<std::uint64_t> running_id_ = 0;
    std::atomic<std::uint64_t> next_id_ = 1;
    std::atomic<std::uint64_t> next_batch_ = 1;
};

}  // namespace reelwarden::cloud
