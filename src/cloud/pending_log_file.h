#pragma once
// cloud-logs.json beside uploads.json: the cloud transfer logs not written yet (or kept to follow a retry),
// with the outcomes their batches had, so that a log whose uploads settle after a quit or a crash is still
// written at the next start.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/cloud_transfer_log.h"
#include "cloud/upload_queue.h"
#include "settings/cloud_account.h"

namespace reelwarden::cloud {

struct SavedCloudLog {
    PendingCloudLog log;         // its account is known by id alone until it is restored
    std::vector<BatchRow> rows;  // the batch's outcomes for the log's account
    bool operator==(const SavedCloudLog&) const = default;
};

// A JSON array, one object per log; paths that are not UTF-8 in the escaped form of object_key.h.
std::string serialize_pending_logs(const std::vector<SavedCloudLog>& logs);
// Strict reading; a file that cannot be read gives the failure's text.
std::expected<std::vector<SavedCloudLog>, std::string> parse_pending_logs(std::string_view text);

// The logs of `pending` with their batches' outcomes, as the file keeps them.
std::vector<SavedCloudLog> logs_to_save(const std::vector<PendingCloudLog>& pending, const UploadQueue& queue);

// Back at start-up: each saved log whose account is still among `accounts` (taken as it is now), its
// outcomes recorded in the queue again for the batch. A missing or unreadable file gives none; an unreadable
// one (cut short, a field twice, a log or row lacking a field it needs) is set aside and noted in the queue.
std::vector<PendingCloudLog> restore_pending_logs(const std::filesystem::path& file,
                                                  const std::vector<settings::CloudAccount>& accounts,
                                                  UploadQueue& queue);

// Writes the file durably; a failure is logged.
void save_pending_logs(const std::filesystem::path& file, const std::vector<SavedCloudLog>& logs);

}  // namespace reelwarden::cloud
