/*
 * Converts between timespec and file times by shifting the epoch in whole seconds.
 */
#include "base/file_time.h"

namespace reelwarden::base {

FileTime file_time_from_timespec(const timespec& time) {
    // Signed, so that a time before 1601 shows as negative instead of wrapping to a huge value.
    const std::int64_t seconds_since_1601 = static_cast<std::int64_t>(time.tv_sec) +
                                            static_cast<std::int64_t>(file_time_unix_epoch /
                                                                      file_time_units_per_second);
    if (seconds_since_1601 < 0) return 0;
    return static_cast<FileTime>(seconds_since_1601) * file_time_units_per_second +
           static_cast<FileTime>(time.tv_nsec / 100);
}

timespec timespec_from_file_time(FileTime time) {
    const auto epoch_seconds = static_cast<std::int64_t>(file_time_unix_epoch / file_time_units_per_second);
    timespec result{};
    result.tv_sec = static_cast<std::time_t>(static_cast<std::int64_t>(time / file_time_units_per_second) -
                                             epoch_seconds);
    // The remainder is never negative, so one unit before 1970 gives tv_sec -1 and tv_nsec
    // 999999900.
    result.tv_nsec = static_cast<long>(time % file_time_units_per_second) * 100;
    return result;
}

}  // namespace reelwarden::base
