#pragma once
// The sentences with which the Ingest window reports the clock check, gaps between cameras and shifts.
#include <cstdint>
#include <string>
#include <string_view>

#include "clock/clock.h"
#include "clock/time_shift.h"

namespace reelwarden::clock {

// One finding; `noun` is the group's word for its files ("photo", "clip", "recording", "file").
std::string clock_summary_text(const ClockFinding& finding, std::string_view noun);

// "<earlier> and <later> don't overlap: <ranges>".
std::string capture_range_text(const GroupGap& gap, const ClockCheck& check);

// "09:00–10:00 on 17-05-2024", or "23:10 30-04-2024–01:20 01-05-2024" across dates.
std::string time_range_text(const platform::LocalDateTime& start, const platform::LocalDateTime& end);

// "17-05-2024 09:05".
std::string date_time_text(const platform::LocalDateTime& time);

// "09:00–10:00 on 17-05-2024", or "30-04-2024 23:10–01-05-2024 01:20" across dates.
std::string overlap_range_text(const platform::LocalDateTime& start, const platform::LocalDateTime& end);

// "1 d 2 h 5 min"; the sign is ignored and seconds are dropped; "0 min" for less than a minute.
std::string duration_words(std::int64_t seconds);

// "+02:00", "-05:30".
std::string zone_text(std::int32_t minutes);

}  // namespace reelwarden::clock
