#pragma once
// One local file queued for one cloud account, with the progress of its upload.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/file_time.h"

namespace reelwarden::cloud {

// A part the provider has stored: its number (from 1) and its ETag exactly as sent, quotes included.
struct UploadPart {
    std::uint32_t number = 0;
    std::string etag{};
    bool operator==(const UploadPart&) const = default;
};

// Copies are deep; jobs are copied between threads, never shared.
struct Job {
    std::uint64_t id = 0;                    // given by the queue; 0 names no job
    std::string account{};                   // CloudAccount id
    std::filesystem::path path{};            // the local file
    std::string key{};                       // full object key, account path prefix included
    std::uint64_t size = 0;                  // bytes, when the job was made
    std::int64_t mtime_ms = 0;               // last write, ms since 1970 UTC, when the job was made
    std::optional<std::string> xxh64{};      // 16 lower-case hex digits, seed 0; none until known
    std::optional<std::string> upload_id{};  // the open multipart upload; none: parts is empty
    std::uint64_t part_size = 0;             // 0: none chosen (recorded parts then count 16 MiB)
    std::vector<UploadPart> parts{};         // stored parts, ascending number
    std::optional<std::string> error{};      // last permanent failure; set: left alone until cleared
    bool check_first = false;                // kept for uploads.json: every upload looks at the bucket first
    bool keep_existing = false;              // likewise: no upload replaces another file's object
    std::uint64_t batch = 0;                 // the ingest that queued it; 0: none
    std::string copy_path{};                 // the copy's path below its destination, key form; empty: none
    std::string note{};                      // what goes up without it (a sidecar that could not be staged)
    bool completed = false;                  // the provider assembled the multipart upload: only its check is left
    std::vector<std::string> replaces{};     // checksums of earlier versions of its file (a cloud transfer log
                                             // rewritten after a retry): it may replace the object that carries one
                                             // of them and records the same copy_path
    bool sent = false;                       // its single PUT or its completion went out: this copy in the
                                             // bucket is its upload
    std::int64_t sent_at_ms = 0;             // when the latest of them went out, ms since 1970; 0: not known
    bool held = false;                       // restored at start-up, or made then for the last run; not stored
                                             // in uploads.json
    bool operator==(const Job&) const = default;
};

// Part size that recorded parts count when none was chosen.
inline constexpr std::uint64_t default_part_size = 16 * 1024 * 1024;

// Milliseconds since 1970 of a last-write time, the unit of `Job::mtime_ms`; earlier times count as 0.
std::int64_t mtime_ms_of(base::FileTime time);

// Checksum texts (base/xxh64.h) compare without regard to ASCII case.
bool same_checksum(std::string_view a, std::string_view b);

// A job for the file as it is now (its size and last write, 0 for a time before 1970), not yet queued;
// the system's error when the file cannot be looked at.
std::expected<Job, std::error_code> job_for_file(std::string account_id, const std::filesystem::path& path,
                                                 std::string key, std::optional<std::uint64_t> xxh64);

}  // namespace reelwarden::cloud
