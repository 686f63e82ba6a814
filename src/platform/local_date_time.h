#pragma once
// Wall-clock date-times without a zone, and the machine's reading of a file time or of now.
#include <chrono>
#include <compare>
#include <cstdint>

#include "base/file_time.h"

namespace reelwarden::platform {

// A calendar date and a time of day to the nanosecond, without time zone: capture times, clock times and
// shifted times. Ordered by date, then time of day, then nanosecond.
struct LocalDateTime {
    std::int32_t year = 1970;
    std::uint8_t month = 1;   // 1..12
    std::uint8_t day = 1;     // 1..31
    std::uint8_t hour = 0;    // 0..23
    std::uint8_t minute = 0;  // 0..59
    std::uint8_t second = 0;  // 0..59 (60 for a leap second a camera wrote)
    std::uint32_t nanosecond = 0;
    auto operator<=>(const LocalDateTime&) const = default;
};

// The machine's wall-clock time at that instant, with the offset in force then (daylight saving included):
// the one reading of local time, so that a log's name, its lines and a manifest's dates never disagree.
// Where the system cannot convert the instant, its UTC time.
LocalDateTime local_date_time_from_file_time(base::FileTime time);
LocalDateTime local_date_time_at(std::chrono::system_clock::time_point time);
// An instant in seconds since 1970-01-01 UTC, also one outside the years the system clock can count.
LocalDateTime local_date_time_at_seconds(std::int64_t unix_seconds, std::uint32_t nanosecond = 0);
LocalDateTime local_date_time_now();

}  // namespace reelwarden::platform
