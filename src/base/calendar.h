#pragma once
// The calendar of a count of seconds from 1970-01-01 00:00:00: the date and time of day of a UTC instant,
// or of a wall-clock time counted in its own calendar. The one breakdown behind every date the program
// writes (log lines, manifest names, request signatures, the platform's civil times).
#include <chrono>
#include <cstdint>

namespace reelwarden::base {

// A date of the proleptic Gregorian calendar and a time of day in whole seconds.
struct CalendarTime {
    std::int32_t year = 1970;
    std::uint32_t month = 1;  // 1..12
    std::uint32_t day = 1;    // 1..31
    std::uint32_t hour = 0;
    std::uint32_t minute = 0;
    std::uint32_t second = 0;
    bool operator==(const CalendarTime&) const = default;
};

// Seconds before 1970 count back from it: -1 is 1969-12-31 23:59:59.
CalendarTime calendar_time(std::int64_t seconds);

// The UTC date and time of day of an instant, its fraction of a second left out.
CalendarTime utc_calendar_time(std::chrono::system_clock::time_point instant);

}  // namespace reelwarden::base
