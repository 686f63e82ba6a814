#pragma once
// Time shifts per camera: the corrected capture times of an ingest, and the whole-hour shifts suggested
// between cameras whose recordings lie more than an hour apart.
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "clock/clock.h"

namespace reelwarden::clock {

// Seconds added to the times of a camera's files; a camera without an entry, or with 0, is not shifted.
using TimeShifts = std::map<CameraKey, std::int64_t>;

struct ShiftedTimes {
    // The capture time of every file that has a metadata capture time, shifted where its camera is: what
    // the plan names and files the copies by.
    plan::PathTimes times;
    // Only the files of shifted cameras, with their shifted time (file times included): the plan's
    // `shifted_times`, written into the copies' sidecars.
    plan::PathTimes shifted;
    bool operator==(const ShiftedTimes&) const = default;
};

// The seconds a camera's shift moves one of its files by. Where the camera's zone is known (its
// `zone_shift`), a time written in UTC was put into the computer's zone when it was read, so it already
// holds the zone part of the shift: it moves by the rest alone (a clock set wrong), the camera's other
// times by the whole shift.
std::int64_t file_shift(const ClockGroup& group, const CaptureInfo* info, std::int64_t shift);

// The camera's shift that moves one of its files by `moves`: file_shift turned round, for a time the user
// gives a file.
std::int64_t camera_shift(const ClockGroup& group, const CaptureInfo* info, std::int64_t moves);

// A shift that would take a time out of the calendar leaves that file unshifted.
ShiftedTimes apply_time_shift(std::span<const plan::ScannedFile> files, const CaptureMap& capture,
                              const ClockCheck& check, const TimeShifts& shifts);

// Two cameras whose time ranges lie more than an hour and at most two days apart.
struct GroupGap {
    platform::LocalDateTime earlier_start;
    platform::LocalDateTime earlier_end;
    platform::LocalDateTime later_start;
    platform::LocalDateTime later_end;
    std::size_t earlier_group = 0;  // positions in the clock check
    std::size_t later_group = 0;
    std::int64_t suggested_shift = 0;  // whole hours between the middles of the two ranges; positive
    bool operator==(const GroupGap&) const = default;
};

// The gaps between every pair of cameras with their current shifts applied. Cameras spread over a day or
// more, and the files without a model, take no part.
std::vector<GroupGap> suggest_time_shift(const ClockCheck& check, const TimeShifts& shifts);

}  // namespace reelwarden::clock
