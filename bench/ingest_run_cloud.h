#pragma once
// ingest_run's cloud backup: the primary destination's copies uploaded through the upload queue.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace reelwarden {

struct CloudTarget {
    std::string endpoint;
    std::string bucket;
    std::string key_id;
    std::string secret;  // from INGEST_RUN_CLOUD_SECRET, never from the command line
};

struct CloudBackupResult {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    double seconds = 0;
    std::vector<std::string> failures;  // "key: message"
};

// Uploads each file under its path relative to `root`, and waits until every upload has ended.
CloudBackupResult back_up_to_cloud(const CloudTarget& target, const std::filesystem::path& root,
                                   const std::vector<std::filesystem::path>& files);

}  // namespace reelwarden
