#pragma once
// ingest_run's cloud backup: the primary destination's copies uploaded through the upload queue.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reelwarden {

struct CloudTarget {
    std::string endpoint;
    std::string bucket;
    std::string key_id;
    std::string secret;                           // from INGEST_RUN_CLOUD_SECRET, never from the command line
    std::chrono::seconds unreachable_limit{120};  // how long the bucket may stay out of reach
};

// A copy to back up, with the checksum its transfer verified (none when it was not hashed).
struct CloudFile {
    std::filesystem::path path;
    std::optional<std::uint64_t> xxh64;
};

struct CloudBackupResult {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    double seconds = 0;
    std::vector<std::string> failures;  // "key: message"
};

// Uploads each file under its path relative to `root`, and waits until every upload has ended, or the
// bucket has been out of reach for the target's limit: the files not uploaded then count as failed.
CloudBackupResult back_up_to_cloud(const CloudTarget& target, const std::filesystem::path& root,
                                   const std::vector<CloudFile>& files);

}  // namespace reelwarden
