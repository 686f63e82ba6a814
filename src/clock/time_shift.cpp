/*
 * Applies the shifts chosen per camera to capture times, and proposes shifts for cameras whose
 * recordings lie apart. Both directions start from the groups of a clock check and look up a
 * group's shift by its camera. When applying, the shift is first reduced per file by any zone part
 * the time already holds, then clips pass their new time to their sidecars. When suggesting, a
 * group is reduced to its first and last time with the current shift added, and the ranges are
 * compared in pairs.
 */
#include "clock/time_shift.h"

#include <cmath>
#include <map>
#include <optional>

#include "platform/civil_time.h"

namespace reelwarden::clock {
namespace {

constexpr std::int64_t hour = 3600;
constexpr std::int64_t day = 86'400;

struct Range {
    platform::LocalDateTime start;
    platform::LocalDateTime end;
};

std::int64_t shift_of(const TimeShifts& shifts, const ClockGroup& group) {
    const auto found = shifts.find(group.camera());
    return found == shifts.end() ? 0 : found->second;
}

std::optional<Range> range_of(const ClockGroup& group, std::int64_t shift) {
    // A group without times or without a camera key has no range to compare; the same goes for one
    // spread over a day or more, or shifted out of the calendar.
    if (group.times.empty() || group.key.empty()) return std::nullopt;
    const auto [first, last] = std::minmax_element(group.times.begin(), group.times.end());
    if (platform::seconds_between(*last, *first) >= day) return std::nullopt;
    const auto start = platform::add_seconds(*first, shift);
    const auto end = platform::add_seconds(*last, shift);
    if (!start || !end) return std::nullopt;
    return Range{*start, *end};
}

platform::LocalDateTime middle_of(const Range& range) {
    // Falls back to the start if the calendar refuses the sum, so callers always get a time within
    // the range.
    return platform::add_seconds(range.start, platform::seconds_between(range.end, range.start) / 2)
        .value_or(range.start);
}

std::int64_t round_half_away(double value) { return static_cast<std::int64_t>(std::round(value)); }

// A time read in UTC was put into the computer's zone: it already holds the zone part of a shift.
bool holds_zone_part(const ClockGroup& group, const CaptureInfo* info) {
    return group.zone_shift && info && info->captured_from_utc;
}

}  // namespace

std::int64_t file_shift(const ClockGroup& group, const CaptureInfo* info, std::int64_t shift) {
    // With a zone shift of 7200 and a camera shift of 7500, a time read from UTC moves by 300 and
    // the camera's other times by 7500.
    return holds_zone_part(group, info) ? shift - *group.zone_shift : shift;
}

std::int64_t camera_shift(const ClockGroup& group, const CaptureInfo* info, std::int64_t moves) {
    // Exact inverse of file_shift: a move of 300 with a zone shift of 7200 gives 7500 again. Both
    // must use the same test, or a time typed for a file would not be the time it receives.
    return holds_zone_part(group, info) ? moves + *group.zone_shift : moves;
}

ShiftedTimes apply_time_shift(std::span<const plan::ScannedFile> files, const CaptureMap& capture,
                              const ClockCheck& check, const TimeShifts& shifts) {
    ShiftedTimes result;
    // Starts from the unshifted capture times, so files that no shift touches keep theirs. Shifted
    // times overwrite them further down.
    for (const plan::ScannedFile& file : files)
        if (const auto info = capture.find(file.path); info != capture.end() && info->second.captured)
            result.times.insert_or_assign(file.path, *info->second.captured);
    if (shifts.empty()) return result;
    for (const ClockGroup& group : check.groups) {
        const std::int64_t shift = shift_of(shifts, group);
        if (shift == 0) continue;
        // Collected per group first, because a sidecar needs the finished time of its clip.
        std::map<std::size_t, platform::LocalDateTime> moved_files;
        for (std::size_t n = 0; n < group.files.size() && n < group.times.size(); ++n) {
            const auto info = capture.find(files[group.files[n]].path);
            const std::int64_t moves = file_shift(group, info == capture.end() ? nullptr : &info->second, shift);
            // The zone part can cancel the whole shift for a file; it then keeps its time and is
            // not listed as shifted.
            if (moves == 0) continue;
            // Moves the group's time, not the metadata capture time, so a file whose metadata has
            // no capture time can be shifted as well.
            if (const auto moved = platform::add_seconds(group.times[n], moves))
                moved_files.emplace(group.files[n], *moved);
        }
        // A sidecar gets the clip's new time itself, not its own time plus the shift, so the two
        // stay together. emplace leaves an existing entry alone, so a sidecar already moved in the
        // loop above keeps that result.
        for (const ClipSidecar& sidecar : group.sidecars)
            if (const auto clip = moved_files.find(sidecar.clip); clip != moved_files.end())
                moved_files.emplace(sidecar.file, clip->second);
        for (const auto& [index, moved] : moved_files) {
            result.times.insert_or_assign(files[index].path, moved);
            result.shifted.insert_or_assign(files[index].path, moved);
        }
    }
    return result;
}

std::vector<GroupGap> suggest_time_shift(const ClockCheck& check, const TimeShifts& shifts) {
    std::vector<std::optional<Range>> ranges;
    // Groups without a range still get an empty slot, because the indexes are returned as
    // positions in the clock check.
    for (const ClockGroup& group : check.groups) ranges.push_back(range_of(group, shift_of(shifts, group)));
    std::vector<GroupGap> gaps;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        for (std::size_t j = i + 1; j < ranges.size(); ++j) {
            if (!ranges[i] || !ranges[j]) continue;
            const bool i_first = ranges[i]->start <= ranges[j]->start;
            const Range& earlier = i_first ? *ranges[i] : *ranges[j];
            const Range& later = i_first ? *ranges[j] : *ranges[i];
            // Negative when the ranges overlap, which the lower bound below also rejects.
            const std::int64_t gap = platform::seconds_between(later.start, earlier.end);
            if (gap <= hour || gap > 2 * day) continue;
            // Measured between the middles, so that the shift lays one range over the other. For
            // 09:00–10:00 and 12:00–13:00 the gap is 2 hours, but the middles, 09:30 and 12:30,
            // give a shift of 3 hours.
            const double hours = static_cast<double>(platform::seconds_between(middle_of(later), middle_of(earlier))) /
                                 hour;
            gaps.push_back(GroupGap{
                .earlier_start = earlier.start,
                .earlier_end = earlier.end,
                .later_start = later.start,
                .later_end = later.end,
                .earlier_group = i_first ? i : j,
                .later_group = i_first ? j : i,
                .suggested_shift = round_half_away(hours) * hour,
            });
        }
    }
    return gaps;
}

}  // namespace reelwarden::clock
