#include "cloud/upload_thread.h"

#include "base/logging.h"
#include "cloud/s3.h"
#include "cloud/secrets.h"
#include "cloud/upload_attempt.h"
#include "platform/thread_start.h"

namespace reelwarden::cloud {

namespace {

const auto& log() {
    static const auto logger = base::logging::get("reelwarden::cloud::upload");
    return logger;
}

// How the provider answered the abort of the job's upload; only a confirmed abort or an upload that is gone
// already settles it for sure.
AbortOutcome abort_upload(const S3Client& client, const Job& job) {
    const auto answer = s3_abort_multipart(client, job.key, *job.upload_id);
    if (!answer) {
        const UploadFailure failure = classify_upload_error(answer.error());
        log()->warn("cannot abort the unfinished upload of {}: {}", job.key, failure.message);
        return {failure.kind == UploadFailure::Kind::Transient ? AbortOutcome::Kind::Transient
                                                               : AbortOutcome::Kind::Permanent,
                failure.message};
    }
    switch (*answer) {
        case AbortAnswer::Aborted: log()->info("aborted the unfinished upload of {}", job.key); break;
        case AbortAnswer::AlreadyGone: log()->info("the unfinished upload of {} was gone already", job.key); break;
        case AbortAnswer::NotSupported:
            log()->warn(
                "cannot abort the unfinished upload of {}: the provider aborts no uploads, so its parts may stay "
                "in the bucket",
                job.key);
            return {AbortOutcome::Kind::Unsupported, "the provider aborts no uploads"};
    }
    return {AbortOutcome::Kind::Settled, {}};
}

// Sends one pending abort and says how the provider answered.
AbortOutcome send_abort(UploadQueue& queue, const Job& job) {
    if (!queue.knows_account(job.account)) {
        log()->warn(
            "cannot abort the unfinished upload of {}: the cloud account was removed; its parts stay in the "
            "bucket",
            job.key);
        return {AbortOutcome::Kind::Settled, {}};
    }
    auto client = queue.s3_client_for_job(job.account);
    if (!client) {
        log()->warn("cannot abort the unfinished upload of {}: {}", job.key, client.error().message);
        return {AbortOutcome::Kind::Permanent, client.error().message};
    }
    return abort_upload(*client, job);
}

CancelledLookUp failed_look_up(const UploadFailure& failure) {
    return {failure.kind == UploadFailure::Kind::Transient ? CancelledLookUp::Kind::Transient
                                                           : CancelledLookUp::Kind::Permanent,
            failure.message};
}

// Whether the object under the job's key is this copy.
std::expected<bool, CancelledLookUp> holds_this_copy(const S3Client& client, const Job& job) {
    const auto head = s3_head_object(client, job.key);
    if (!head) return std::unexpected(failed_look_up(classify_upload_error(head.error())));
    return *head && is_this_copy(**head, job);
}

// Whether the provider still lists the job's multipart upload; none when it lists no uploads' parts.
std::expected<std::optional<bool>, CancelledLookUp> upload_listed(const S3Client& client, const Job& job) {
    const auto answer = s3_request(client, "GET", job.key, {{"max-parts", "1"}, {"uploadId", *job.upload_id}}, {}, {});
    if (answer) return true;
    if (answer.error().code == "NoSuchUpload") return false;
    if (is_not_supported(answer.error())) return std::nullopt;
    return std::unexpected(failed_look_up(classify_upload_error(answer.error())));
}

// Whether the bucket holds the copy of a cancelled job: only a job whose PUT or completion went out can have
// stored it. A completion may still be under way when its object is not there yet: while the provider lists
// the upload, or cannot say, the upload is aborted, and whatever it answers the bucket is asked again, so
// that a completion that won the race is this file's upload. A look that finds nothing while the request may
// still be under way settles nothing: the file is looked up again later.
CancelledLookUp look_up_cancelled(UploadQueue& queue, const Job& job) {
    if (!job.sent || !queue.knows_account(job.account)) return {CancelledLookUp::Kind::NotStored, {}};
    auto client = queue.s3_client_for_job(job.account);
    if (!client) return failed_look_up(client.error());
    const auto not_stored = [&](AbortOutcome abort) -> CancelledLookUp {
        if (request_may_be_under_way(job, std::chrono::system_clock::now()))
            return {CancelledLookUp::Kind::UnderWay, {}, abort};
        return {CancelledLookUp::Kind::NotStored, {}, abort};
    };
    auto stored = holds_this_copy(*client, job);
    if (!stored) return stored.error();
    if (*stored) return {CancelledLookUp::Kind::Stored, {}};
    if (!job.upload_id) return not_stored({});
    const auto listed = upload_listed(*client, job);
    if (!listed) return listed.error();
    const AbortOutcome abort = *listed == false ? AbortOutcome{} : abort_upload(*client, job);
    stored = holds_this_copy(*client, job);
    if (!stored) return stored.error();
    if (*stored) return {CancelledLookUp::Kind::Stored, {}};
    return not_stored(abort);
}

}  // namespace

void abort_cancelled_uploads(UploadQueue& queue) {
    // First: a look-up settles a row, and an abort it sends is sent only after a look at the bucket.
    for (const Job& job : queue.due_look_ups()) queue.settle_cancelled(job, look_up_cancelled(queue, job));
    for (const Job& job : queue.due_aborts()) queue.settle_abort(job, send_abort(queue, job));
}

void upload_thread_main(const std::shared_ptr<UploadQueue>& queue) {
    while (!queue->stopping()) {
        abort_cancelled_uploads(*queue);
        std::optional<Job> job = queue->wait_for_job();
        if (!job) continue;
        AttemptResult result = [&]() -> AttemptResult {
            try {
                return attempt_upload(*queue, *job);
            } catch (const std::exception& error) {
                return std::unexpected(UploadFailure::transient(error.what()));
            }
        }();
        queue->finish_attempt(*job, result);
    }
}

UploadThread::UploadThread(std::shared_ptr<UploadQueue> queue)
    : queue_(queue),
      thread_(platform::start_named_thread("cloud-upload", "spawn the upload thread",
                                           [queue = std::move(queue)] { upload_thread_main(queue); })) {}

UploadThread::~UploadThread() { stop(); }

void UploadThread::stop() {
    if (!thread_.joinable()) return;
    queue_->stop();
    thread_.join();
}

CloudUploads upload_queue_start(std::optional<std::filesystem::path> file,
                                std::vector<settings::CloudAccount> accounts) {
    RestoredQueue restored = file ? restore_queue_file(*file) : RestoredQueue{};
    auto queue = std::make_shared<UploadQueue>(
        std::move(file), std::move(accounts),
        [](const std::string& account_id) { return cloud_secret_load(account_id); }, std::move(restored));
    UploadThread thread(queue);
    return {std::move(queue), std::move(thread)};
}

}  // namespace reelwarden::cloud
