/*
 * Splits a count of seconds into date and time of day with std::chrono.
 */
#include "base/calendar.h"

namespace reelwarden::base {

CalendarTime calendar_time(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds at{std::chrono::seconds{seconds}};
    // Rounding down keeps the time of day from going negative: -1 falls on day -1 with 86399
    // seconds left, which is 23:59:59.
    const sys_days date = floor<days>(at);
    const year_month_day civil{date};
    const hh_mm_ss of_day{at - date};
    return CalendarTime{
        .year = int{civil.year()},
        .month = unsigned{civil.month()},
        .day = unsigned{civil.day()},
        .hour = static_cast<std::uint32_t>(of_day.hours().count()),
        .minute = static_cast<std::uint32_t>(of_day.minutes().count()),
        .second = static_cast<std::uint32_t>(of_day.seconds().count()),
    };
}

CalendarTime utc_calendar_time(std::chrono::system_clock::time_point instant) {
    // Rounded down too, so half a second before 1970 counts as -1.
    return calendar_time(std::chrono::floor<std::chrono::seconds>(instant.time_since_epoch()).count());
}

}  // namespace reelwarden::base
