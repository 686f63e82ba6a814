#pragma once
// The cloud transfer log: once a batch has nothing left to upload for an account, a CSV of where each of
// its files went in the bucket and how its upload ended, kept in the run's log folder and uploaded too.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cloud/upload_job.h"
#include "cloud/upload_queue.h"
#include "settings/cloud_account.h"

namespace reelwarden::cloud {

struct PendingCloudLog {
    settings::CloudAccount account;
    std::string source_name;
    std::vector<cloud::Job> jobs;                     // as they were queued
    std::optional<std::filesystem::path> log_folder;  // none: nothing is written
    std::uint64_t batch = 0;
    bool upload_log = false;                    // the run keeps transfer logs: the written file goes to the bucket too
    std::optional<std::string> written = {};    // the text last written; a change once the batch settles again
                                                // (a retry) writes the next version
    std::optional<std::string> file_name = {};  // the name it was first written under, which later versions keep
    bool operator==(const PendingCloudLog&) const = default;
};

// The trimmed label; else "bucket / path" when there is a path; else the bucket.
std::string cloud_account_display_name(const settings::CloudAccount& account);
// The account's path without leading and trailing "/", then "/"; empty without a path.
std::string cloud_key_prefix(const settings::CloudAccount& account);
// "2025-03-14_101502 A001 to Studio archive.csv", in local time.
std::string cloud_log_file_name(std::time_t written, const std::string& source_name,
                                const settings::CloudAccount& account);
// Where the log goes in the bucket: "<prefix>Transfer logs/<file name>".
std::string cloud_log_key(const settings::CloudAccount& account, const std::string& file_name);

// One tick: each log whose batch has nothing waiting, uploading or held for its account is written (and
// queued for upload), again when its outcome has changed since: under the same name, replacing the file and
// the object of its earlier version. A new log never takes a name another log's file holds: it gives way to
// "… (2).csv", " (3)" …. A written log whose batch still has failed jobs queued stays, so that a
// retry rewrites it; the rest stay in `pending` too, in order.
// Returns the batches of logs done that no pending log shares any more, whose staging folders may now go.
std::vector<std::uint64_t> write_cloud_transfer_logs(std::vector<PendingCloudLog>& pending, cloud::UploadQueue& queue,
                                                     std::time_t now);

}  // namespace reelwarden::cloud
