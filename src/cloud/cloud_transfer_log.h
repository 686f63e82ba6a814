#pragma once
// The cloud transfer log: once a batch has nothing left to upload for an account, a CSV of where each of
// its files went in the bucket and how its upload ended, kept in the run's log folder and uploaded too.
#include <chrono>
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
    std::vector<std::string> versions = {};     // the XXH64 of each version written under it: the objects a later
                                                // version's upload may replace
    std::optional<std::string> free_name = {};  // a new log's name, free in its folder and in the bucket when
                                                // looked up (free_log_names); not saved
    bool operator==(const PendingCloudLog&) const = default;
};

// A settled new log that goes to the bucket: the name its first version is to take is looked up first.
struct LogToName {
    std::uint64_t batch = 0;
    settings::CloudAccount account;
    std::filesystem::path folder;
    std::string name;  // the name of the tick that found it settled
    bool operator==(const LogToName&) const = default;
};

// What a tick leaves to do.
struct LogTick {
    std::vector<std::uint64_t> cleanable;  // batches of logs done that no pending log shares any more, whose
                                           // staging folders may now go
    std::vector<LogToName> to_name;        // for free_log_names, then naming_done
    bool operator==(const LogTick&) const = default;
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
// "… (2).csv", " (3)" …; one that goes to the bucket waits for its free_name, which the tick asks for. A
// written log whose batch still has failed jobs queued stays, so that a retry rewrites it; the rest stay in
// `pending` too, in order.
LogTick write_cloud_transfer_logs(std::vector<PendingCloudLog>& pending, cloud::UploadQueue& queue, std::time_t now);

// The first of each log's name, "… (2).csv", " (3)" … that its folder does not hold, an earlier log of the
// list did not take, and the bucket holds no object under: another computer may have put its own log of
// the same card and second there. Where the bucket cannot be asked (an account switched off, no answer
// within log_name_look_up_limit), the name free in the folder. Blocks on the network: never on the UI thread.
inline constexpr std::chrono::seconds log_name_look_up_limit{20};
std::vector<std::string> free_log_names(cloud::UploadQueue& queue, const std::vector<LogToName>& logs);

// Gives each pending log of `named` (by batch and account) the name found for it, for the next tick.
void naming_done(std::vector<PendingCloudLog>& pending, const std::vector<LogToName>& named,
                 const std::vector<std::string>& names);

}  // namespace reelwarden::cloud
