#pragma once
// Timecode against clock: within one camera group, the offset on which most clips' start timecodes agree
// with their clock times, the clips that disagree, and a whole-hour offset that points to a wrong zone.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "clock/clock.h"

namespace reelwarden::clock {

// A difference of seconds brought into one day around zero: -43199 to 43200.
std::int64_t fold_day_offset(std::int64_t seconds);

// Hours, minutes and seconds of "HH:MM:SS:FF" (";" also separates) as seconds of the day; frames are not
// counted. None unless the first three parts are numbers below 24, 60 and 60.
std::optional<std::int64_t> timecode_seconds_of_day(std::string_view timecode);

// Zero, one or two findings: TimecodeOutlier, then TimecodeHourOffset. `group_files` and `times` are one
// group's files in time order.
std::vector<ClockFinding> timecode_findings(std::span<const std::size_t> group_files,
                                            std::span<const platform::LocalDateTime> times,
                                            std::span<const plan::ScannedFile> files, const CaptureMap& capture);

}  // namespace reelwarden::clock
