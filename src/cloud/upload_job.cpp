/*
 * Describes a file on disk as a Job not yet queued, and supplies the time unit and checksum
 * comparison by which files are matched.
 */
#include "cloud/upload_job.h"

#include <sys/stat.h>

#include "base/file_time.h"
#include "base/text.h"
#include "base/xxh64.h"

namespace reelwarden::cloud {

std::int64_t mtime_ms_of(base::FileTime time) {
    constexpr base::FileTime units_per_ms = base::file_time_units_per_second / 1000;
    // Tested before the subtraction, so the difference is never negative. The division drops part
    // milliseconds: 1.2349 s after the epoch gives 1234.
    return time < base::file_time_unix_epoch
               ? 0
               : static_cast<std::int64_t>((time - base::file_time_unix_epoch) / units_per_ms);
}

bool same_checksum(std::string_view a, std::string_view b) { return base::text::equal_ignoring_ascii_case(a, b); }

std::expected<Job, std::error_code> job_for_file(std::string account_id, const std::filesystem::path& path,
                                                 std::string key, std::optional<std::uint64_t> xxh64) {
    struct stat info {};
    // stat follows a symbolic link, so size and time are the target's. The id stays 0 until the
    // queue gives one.
    if (::stat(path.c_str(), &info) != 0) return std::unexpected(std::error_code(errno, std::generic_category()));
    Job job;
    job.account = std::move(account_id);
    job.path = path;
    job.key = std::move(key);
    job.size = static_cast<std::uint64_t>(info.st_size);
    job.mtime_ms = mtime_ms_of(base::file_time_from_timespec(info.st_mtim));
    if (xxh64) job.xxh64 = base::checksum_text(*xxh64);
    return job;
}

}  // namespace reelwarden::cloud
