/*
 * Finds the UTC offset at an instant by converting it to local time and subtracting the two, both
 * as counts of 100-nanosecond units since 1601.
 */
#include "platform/local_time.h"

#include <windows.h>

namespace reelwarden::platform {

// The offset the system's own time-zone rules give for that instant, summer time included.
std::optional<std::int32_t> utc_offset_at(std::int64_t unix_seconds) {
    constexpr std::int64_t units_per_second = 10'000'000;
    constexpr std::int64_t unix_epoch_seconds = 11'644'473'600;  // 1601-01-01 to 1970-01-01
    // An earlier instant would make the sum below negative, and the unsigned cast would turn it
    // into a huge count.
    if (unix_seconds < -unix_epoch_seconds) return std::nullopt;
    const auto units = static_cast<std::uint64_t>((unix_seconds + unix_epoch_seconds) * units_per_second);
    const FILETIME utc_time{static_cast<DWORD>(units & 0xFFFFFFFFu), static_cast<DWORD>(units >> 32)};
    SYSTEMTIME utc{}, local{};
    if (!FileTimeToSystemTime(&utc_time, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return std::nullopt;
    FILETIME local_time{};
    if (!SystemTimeToFileTime(&local, &local_time)) return std::nullopt;
    const std::uint64_t local_units = (static_cast<std::uint64_t>(local_time.dwHighDateTime) << 32) |
                                      local_time.dwLowDateTime;
    // Signed, so that zones behind UTC come out negative: two hours ahead is 72,000,000,000 units,
    // which gives 7200.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(local_units) - static_cast<std::int64_t>(units)) /
                                     units_per_second);
}

}  // namespace reelwarden::platform
