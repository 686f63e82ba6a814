#pragma once
// uploads.json: the upload queue kept across runs.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/kept_file.h"
#include "cloud/upload_job.h"

namespace reelwarden::cloud {

// A job that left the queue while its multipart upload was still open at the provider.
struct StoredAbort {
    Job job;
    bool cancelled = false;  // the user cancelled the file: its record stays until the parts are gone or dismissed
    bool unsettled = false;  // cancelled with no row yet: the bucket is asked whether its request stored it
    bool lost = false;       // its row went with a record that was set aside: the bucket is asked whether it went up
    bool operator==(const StoredAbort&) const = default;
};

// The file's text: a JSON array of job objects, two-space indentation, keys in field order, no `held`.
// A path that is not UTF-8 is written {"escaped": …}, as in every file the cloud backup keeps (json_bytes.h;
// the earlier form, escaped text beside "path_escaped": true, is still read). A completed multipart upload
// has a key "completed" set to true, one whose bytes went out a key "sent" set to true and "sent_at_ms" the
// time they last went out, a later version of
// its file a key "replaces" listing the checksums of the earlier ones, a job that knows its copy's path a
// key "copy_path", and one with a note a key "note". After the jobs come the pending aborts, each with a key
// "cancelled" set to true when the user cancelled the file, "unsettled" set to true while its row waits for
// the bucket's word, "lost" set to true for a file whose row went with a record set aside, and a last key "abort"
// set to true.
std::expected<std::string, std::string> serialize_jobs(const std::vector<Job>& jobs,
                                                       const std::vector<StoredAbort>& aborts = {});

struct QueueRecords {
    std::vector<Job> jobs;
    std::vector<StoredAbort> aborts;
};

// Strict reading: duplicate keys, wrong types, out-of-range numbers and trailing text are refused.
// Jobs come back exactly as written (held false, error kept).
std::expected<QueueRecords, std::string> parse_queue(std::string_view text);
// The jobs alone.
std::expected<std::vector<Job>, std::string> parse_jobs(std::string_view text);

struct RestoredQueue {
    std::vector<Job> jobs;  // held, errors cleared
    std::uint64_t next_id = 1;
    std::uint64_t next_batch = 1;
    bool may_save = true;                 // false: an unreadable file could not be set aside, so nothing overwrites it
    std::vector<StoredAbort> aborts;      // pending aborts, sent again first thing
    std::optional<SetAside> set_aside{};  // the file could not be read
};

// Reads the file at start-up. A file that exists but cannot be read or parsed is set aside as
// "uploads.json.bak" (or the next free "uploads.json.bak.N"), so no pending backup is lost.
RestoredQueue restore_queue_file(const std::filesystem::path& file);

// Writes the lists durably (temporary file, flush, rename); a failure is logged and changes nothing.
void save_queue_file(const std::filesystem::path& file, const std::vector<Job>& jobs,
                     const std::vector<StoredAbort>& aborts = {});

}  // namespace reelwarden::cloud
