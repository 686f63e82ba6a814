/*
 * Uploads a finished copy's files to one bucket through the upload queue and reports files, bytes,
 * seconds and failures. Files become jobs of one batch, an upload thread works on them, and the
 * calling thread polls snapshots until nothing can still succeed or the bucket has been out of
 * reach too long. Failures come from two places: rows given up at that limit, and the batch's
 * recorded outcomes.
 */
#include "ingest_run_cloud.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "base/escaped_name.h"
#include "base/file_time.h"
#include "base/xxh64.h"
#include "cloud/object_key.h"
#include "cloud/upload_thread.h"
#include "single_account_queue.h"

namespace reelwarden {

CloudBackupResult back_up_to_cloud(const CloudTarget& target, const std::filesystem::path& root,
                                   const std::vector<CloudFile>& files) {
    const settings::CloudAccount account = single_s3_account("ingest_run", target.endpoint, target.bucket,
                                                             target.key_id);
    auto queue = single_account_queue(account, target.secret);

    CloudBackupResult result;
    // One number for all jobs, so their outcomes can be asked for at the end, when finished ones
    // have left the queue.
    const std::uint64_t batch = queue->new_batch();
    std::vector<cloud::Job> jobs;
    for (const auto& file : files) {
        struct stat info {};
        if (::stat(file.path.c_str(), &info) != 0) continue;
        const base::FileTime time = base::file_time_from_timespec(info.st_mtim);
        cloud::Job job;
        job.account = account.id;
        job.path = file.path;
        // Keyed as the window keys a copy: its path below the destination, each name escaped once.
        const auto key = cloud::object_key_below(root, file.path);
        if (!key) continue;
        job.key = *key;
        job.copy_path = *key;
        if (file.xxh64) job.xxh64 = base::checksum_text(*file.xxh64);
        job.size = static_cast<std::uint64_t>(info.st_size);
        // Times count in steps of 100 ns, so 15,000,000 steps after 1970 become 1500 ms; earlier
        // times become 0.
        job.mtime_ms = time < base::file_time_unix_epoch
                           ? 0
                           : static_cast<std::int64_t>((time - base::file_time_unix_epoch) / 10'000);
        job.batch = batch;
        result.bytes += job.size;
        jobs.push_back(std::move(job));
    }
    // Counted before the jobs are moved into the queue; files passed over above are not in it.
    result.files = jobs.size();

    const auto started = std::chrono::steady_clock::now();
    const cloud::UploadThread upload_thread(queue);
    queue->enqueue(std::move(jobs));
    // Done once every job has left the queue or failed for good; passing failures are waited out, up to
    // the limit of a bucket out of reach.
    for (;;) {
        const cloud::QueueSnapshot snapshot = queue->snapshot_all();
        const auto& rows = snapshot.rows;
        // Also true for no rows at all, so an empty queue ends the loop just as one holding only
        // failed jobs does.
        if (std::all_of(rows.begin(), rows.end(), [](const cloud::JobRow& row) { return row.error.has_value(); }))
            break;
        if (snapshot.waiting &&
            std::chrono::system_clock::now() - snapshot.waiting->since >= target.unreachable_limit) {
            // Reported from the snapshot before the queue is cancelled; rows that already have an
            // error are left to the batch outcomes below.
            for (const cloud::JobRow& row : rows)
                if (!row.error)
                    result.failures.push_back(fmt::format("{}: the bucket stayed out of reach for {} s ({})",
                                                          base::escaped_path(row.path.lexically_relative(root)),
                                                          target.unreachable_limit.count(), snapshot.waiting->message));
            queue->cancel_jobs(std::nullopt);  // the upload thread stops trying
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Taken before the outcomes are gathered and while the upload thread still exists, so neither
    // that nor its shutdown counts.
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (const cloud::BatchRow& row : queue->batch_rows(batch))
        if (row.outcome.kind == cloud::UploadOutcome::Kind::Failed)
            result.failures.push_back(row.key + ": " + row.outcome.message);
    return result;
}

}  // namespace reelwarden
