#include "cloud/upload_thread.h"

#include "base/logging.h"
#include "base/thread_start.h"
#include "cloud/s3.h"
#include "cloud/secrets.h"
#include "cloud/upload_attempt.h"

namespace reelwarden::cloud {

void abort_cancelled_uploads(UploadQueue& queue) {
    for (const Job& job : queue.take_aborts()) {
        if (!job.upload_id) continue;
        auto client = queue.s3_client_for_job(job.account);
        if (!client) continue;
        s3_abort_multipart(*client, job.key, *job.upload_id);
        logging::get("reelwarden::cloud::upload")->info("aborted the unfinished upload of {}", job.key);
    }
}

void upload_thread_main(const std::shared_ptr<UploadQueue>& queue) {
    for (;;) {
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

void start_upload_thread(std::shared_ptr<UploadQueue> queue) {
    start_named_thread("cloud-upload", "spawn the upload thread", [queue = std::move(queue)] {
        upload_thread_main(queue);
    }).detach();
}

std::shared_ptr<UploadQueue> upload_queue_start(std::optional<std::filesystem::path> file,
                                                std::vector<CloudAccount> accounts) {
    RestoredQueue restored = file ? restore_queue_file(*file) : RestoredQueue{};
    auto queue = std::make_shared<UploadQueue>(
        std::move(file), std::move(accounts),
        [](const std::string& account_id) { return cloud_secret_load(account_id); }, std::move(restored));
    start_upload_thread(queue);
    return queue;
}

}  // namespace reelwarden::cloud
