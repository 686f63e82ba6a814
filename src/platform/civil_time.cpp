#include "platform/civil_time.h"

#include <algorithm>
#include <chrono>

#include "base/calendar.h"
#include "platform/local_time.h"

namespace reelwarden::platform {
namespace {

constexpr std::int64_t seconds_per_day = 86'400;

}  // namespace

std::int64_t civil_seconds(const LocalDateTime& time) {
    using namespace std::chrono;
    // From the first of the month, so that a day past the month's end counts on into the next.
    const sys_days first{year{time.year} / month{time.month} / 1};
    const sys_seconds at = first + days{time.day - 1} + hours{time.hour} + minutes{time.minute} + seconds{time.second};
    return at.time_since_epoch().count();
}

LocalDateTime civil_from_seconds(std::int64_t seconds, std::uint32_t nanosecond) {
    const base::CalendarTime civil = base::calendar_time(seconds);
    return LocalDateTime{
        .year = civil.year,
        .month = static_cast<std::uint8_t>(civil.month),
        .day = static_cast<std::uint8_t>(civil.day),
        .hour = static_cast<std::uint8_t>(civil.hour),
        .minute = static_cast<std::uint8_t>(civil.minute),
        .second = static_cast<std::uint8_t>(civil.second),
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
