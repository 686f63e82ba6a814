#pragma once
// uploads-to-prepare.json beside uploads.json: the copies on an ingest's Primary whose upload follows its
// transfer, kept from the transfer's end until their jobs are queued. Those jobs are made by looking at the
// copies, which waits on a share that hangs; a quit or a crash meanwhile leaves them here, and the next start
// makes and queues them.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/upload_queue.h"

namespace reelwarden::cloud {

// A copy on the Primary whose upload follows the transfer; its sidecar goes too when not empty.
struct CopyToUpload {
    std::filesystem::path path;
    std::optional<std::uint64_t> checksum;
    std::filesystem::path sidecar;
    bool already_there = false;  // its job looks in the bucket first
    bool operator==(const CopyToUpload&) const = default;
};

// The uploads of one transfer's copies on its Primary, and what their cloud transfer log is written by.
struct UploadsToPrepare {
    std::uint64_t batch = 0;
    std::vector<std::string> accounts;  // CloudAccount ids, in the order their jobs are queued
    std::filesystem::path primary;
    std::vector<CopyToUpload> copies;
    std::string source_name;
    std::optional<std::filesystem::path> log_folder;
    bool upload_log = false;
    bool operator==(const UploadsToPrepare&) const = default;
};

// A JSON array, one object per transfer; bytes and paths as every file of the cloud backup keeps them.
std::string serialize_uploads_to_prepare(const std::vector<UploadsToPrepare>& list);
// Strict reading; a file that cannot be read gives the failure's text.
std::expected<std::vector<UploadsToPrepare>, std::string> parse_uploads_to_prepare(std::string_view text);

// Back at start-up. A missing file gives none; an unreadable one is set aside and noted in the queue.
std::vector<UploadsToPrepare> restore_uploads_to_prepare(const std::filesystem::path& file, UploadQueue& queue);

// Writes the file durably; a failure is logged.
void save_uploads_to_prepare(const std::filesystem::path& file, const std::vector<UploadsToPrepare>& list);

}  // namespace reelwarden::cloud
