#include "platform/civil_time.h"

#include <algorithm>

#include "platform/local_time.h"

namespace reelwarden::platform {
namespace {

constexpr std::int64_t seconds_per_day = 86'400;

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146'097 + static_cast<std::int64_t>(day_of_era) - 719'468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil civil_from_days(std::int64_t days) {
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto day_of_era = static_cast<unsigned>(days - era * 146'097);
    const unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned mp = (5 * day_of_year + 2) / 153;
    const unsigned day = day_of_year - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2), month, day};
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

std::int64_t civil_seconds(const LocalDateTime& time) {
    return days_from_civil(time.year, time.month, time.day) * seconds_per_day + time.hour * 3600 + time.minute * 60 +
           time.second;
}

LocalDateTime civil_from_seconds(std::int64_t seconds, std::uint32_t nanosecond) {
    const std::int64_t days = floor_div(seconds, seconds_per_day);
    const std::int64_t of_day = seconds - days * seconds_per_day;
    const Civil date = civil_from_days(days);
    return LocalDateTime{
        .year = static_cast<std::int32_t>(date.year),
        .month = static_cast<std::uint8_t>(date.month),
        .day = static_cast<std::uint8_t>(date.day),
        .hour = static_cast<std::uint8_t>(of_day / 3600),
        .minute = static_cast<std::uint8_t>(of_day / 60 % 60),
        .second = static_cast<std::uint8_t>(of_day % 60),
        .nanosecond = nanosecond,
    };
}

std::optional<LocalDateTime> add_seconds(const LocalDateTime& time, std::int64_t seconds) {
    // Beyond about ±10,000 years the sum would leave the range anyway; this bound also keeps it from overflowing.
    constexpr std::int64_t limit = 400'000'000'000;
    if (seconds > limit || seconds < -limit) return std::nullopt;
    const LocalDateTime moved = civil_from_seconds(civil_seconds(time) + seconds, time.nanosecond);
    if (moved.year < 1 || moved.year > 9999) return std::nullopt;
    return moved;
}

std::int64_t seconds_between(const LocalDateTime& later, const LocalDateTime& earlier) {
    const std::int64_t seconds = civil_seconds(later) - civil_seconds(earlier);
    const std::int64_t nanos = static_cast<std::int64_t>(later.nanosecond) - earlier.nanosecond;
    if (seconds > 0 && nanos < 0) return seconds - 1;
    if (seconds < 0 && nanos > 0) return seconds + 1;
    return seconds;
}

std::vector<std::int32_t> utc_offsets_for_local(const LocalDateTime& time) {
    const std::int64_t wall = civil_seconds(time);
    // Every offset in force around this wall-clock time is in force a day before or after it, or at it.
    std::vector<std::int32_t> offsets;
    for (const std::int64_t probe : {wall - seconds_per_day, wall, wall + seconds_per_day}) {
        const auto candidate = platform::utc_offset_at(probe);
        if (!candidate) continue;
        if (platform::utc_offset_at(wall - *candidate) != candidate) continue;
        if (std::find(offsets.begin(), offsets.end(), *candidate) == offsets.end()) offsets.push_back(*candidate);
    }
    // Earlier instant first: the larger offset reaches the same wall-clock reading sooner.
    std::sort(offsets.begin(), offsets.end(), std::greater<>());
    return offsets;
}

std::int32_t utc_offset_for_local(const LocalDateTime& time) {
    if (const auto offsets = utc_offsets_for_local(time); !offsets.empty()) return offsets.front();
    const std::int64_t wall = civil_seconds(time);
    // In a gap, the wall-clock reading taken with the offset before the gap names an instant after it.
    const auto before = platform::utc_offset_at(wall - seconds_per_day);
    if (!before) return 0;
    return platform::utc_offset_at(wall - *before).value_or(0);
}

}  // namespace reelwarden::platform
