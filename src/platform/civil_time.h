#pragma once
// Calendar arithmetic on zone-less date-times, and the computer's UTC offset for a wall-clock time.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/local_date_time.h"

namespace reelwarden::platform {

// Whole seconds from 1970-01-01 00:00:00 of the same calendar (no zone), ignoring the nanoseconds.
std::int64_t civil_seconds(const LocalDateTime& time);
// The date-time that many seconds from 1970-01-01 00:00:00, with the given nanoseconds.
LocalDateTime civil_from_seconds(std::int64_t seconds, std::uint32_t nanosecond = 0);

// `time` moved by whole seconds, nanoseconds kept; none when the result leaves the years 1 to 9999.
std::optional<LocalDateTime> add_seconds(const LocalDateTime& time, std::int64_t seconds);
// later - earlier in whole seconds, truncated toward zero.
std::int64_t seconds_between(const LocalDateTime& later, const LocalDateTime& earlier);

// The offsets (seconds east of UTC) that the computer's zone gives a wall-clock time, earlier instant
// first: one; two in the hour repeated when summer time ends; none in the hour skipped when it starts.
std::vector<std::int32_t> utc_offsets_for_local(const LocalDateTime& time);

// The single offset for a wall-clock time: the earlier instant's in a repeated hour, and in a skipped hour
// the offset in force just after the gap (the clock reading cannot exist, but it was meant in summer time).
std::int32_t utc_offset_for_local(const LocalDateTime& time);

}  // namespace reelwarden::platform
