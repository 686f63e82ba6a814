/*
 * Turns timecode texts into seconds of the day and compares them with the clock times of one
 * camera group. The comparison first reduces the group to one entry per clip, then looks for the
 * offset shared by a majority of the clips, and reports nothing unless that offset lies close to a
 * whole hour. Outliers and the hour offset are both measured from this shared value, so it has to
 * be settled before either finding is built. Differences go through fold_day_offset, which keeps a
 * clip whose timecode and clock fall on opposite sides of midnight from looking a day apart.
 */
#include "clock/clock_timecode.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "base/text.h"

namespace reelwarden::clock {
namespace {

struct ClipTimecode {
    std::string timecode;
    std::int64_t timecode_seconds = 0;
    // Timecode minus clock time, folded into one day; stays 0 until the clip's entry has been
    // chosen.
    std::int64_t offset = 0;
    platform::LocalDateTime time;
    // Position in the scanned files, used for the file name in a finding and to break ties between
    // equal times.
    std::size_t index = 0;
};

// Files of one clip (a clip and its sidecar, the parts of one take) count once.
using ClipKey = std::pair<std::string, std::string>;

// Splits at ':' and ';' one part at a time.
class TimeParts {
public:
    explicit TimeParts(std::string_view text) : rest_(text) {}

    // The next part as a number below `limit`; none for a missing, empty or non-decimal part.
    std::optional<std::int64_t> next_time_component(std::int64_t limit) {
        if (done_) return std::nullopt;
        const std::size_t end = rest_.find_first_of(":;");
        const std::string_view part = rest_.substr(0, end);
        if (end == std::string_view::npos)
            done_ = true;
        else
            rest_.remove_prefix(end + 1);
        // Eighteen digits always fit in 64 bits, so the sum below can't overflow before the limit
        // is checked.
        if (part.empty() || part.size() > 18) return std::nullopt;
        std::int64_t value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value >= limit) return std::nullopt;
        return value;
    }

private:
    std::string_view rest_;
    bool done_ = false;
};

std::int64_t second_of_day(const platform::LocalDateTime& time) {
    return time.hour * 3600 + time.minute * 60 + time.second;
}

std::int64_t floor_mod(std::int64_t value, std::int64_t modulus) {
    const std::int64_t rest = value % modulus;
    return rest < 0 ? rest + modulus : rest;
}

}  // namespace

std::int64_t fold_day_offset(std::int64_t seconds) {
    // For example 86,000 seconds is above half a day and becomes -400, while -400 first becomes
    // 86,000 and ends at -400 too.
    const std::int64_t within_day = floor_mod(seconds, 86'400);
    return within_day <= 43'200 ? within_day : within_day - 86'400;
}

std::optional<std::int64_t> timecode_seconds_of_day(std::string_view timecode) {
    TimeParts parts(base::text::trim(timecode));
    const auto hours = parts.next_time_component(24);
    if (!hours) return std::nullopt;
    const auto minutes = parts.next_time_component(60);
    if (!minutes) return std::nullopt;
    const auto seconds = parts.next_time_component(60);
    if (!seconds) return std::nullopt;
    return *hours * 3600 + *minutes * 60 + *seconds;
}

std::vector<ClockFinding> timecode_findings(std::span<const std::size_t> group_files,
                                            std::span<const platform::LocalDateTime> times,
                                            std::span<const plan::ScannedFile> files, const CaptureMap& capture) {
    std::map<ClipKey, ClipTimecode> by_clip;
    for (std::size_t n = 0; n < group_files.size() && n < times.size(); ++n) {
        // The entries of `group_files` are positions in `files` and are used unchecked, so both
        // must come from the same scan.
        const plan::ScannedFile& file = files[group_files[n]];
        const auto info = capture.find(file.path);
        if (info == capture.end() || !info->second.timecode) continue;
        const auto seconds = timecode_seconds_of_day(*info->second.timecode);
        if (!seconds) continue;
        ClipTimecode clip{*info->second.timecode, *seconds, 0, times[n], group_files[n]};
        auto [slot, added] = by_clip.try_emplace(ClipKey{file.camera_folder, plan::naming_key(file)}, clip);
        // The earliest file stands for the clip, because a start timecode belongs with the start
        // of the take. At equal times the lower timecode wins, which makes the choice independent
        // of file order.
        if (!added && (clip.time < slot->second.time ||
                       (clip.time == slot->second.time && clip.timecode_seconds < slot->second.timecode_seconds)))
            slot->second = clip;
    }
    std::vector<ClipTimecode> clips;
    for (auto& [key, clip] : by_clip) {
        clip.offset = fold_day_offset(clip.timecode_seconds - second_of_day(clip.time));
        clips.push_back(clip);
    }
    if (clips.empty()) return {};

    std::optional<std::int64_t> best_centre;
    std::vector<std::int64_t> best_members;
    // Tries each clip's offset as a centre and collects the distances of the clips within 30
    // seconds of it. The centre belongs to its own members, so the count is at least one. On a tie
    // the later candidate replaces the earlier.
    for (const ClipTimecode& candidate : clips) {
        std::vector<std::int64_t> members;
        for (const ClipTimecode& clip : clips)
            if (const std::int64_t d = fold_day_offset(clip.offset - candidate.offset); d >= -30 && d <= 30)
                members.push_back(d);
        if (!best_centre || members.size() >= best_members.size()) {
            best_centre = candidate.offset;
            best_members = std::move(members);
        }
    }
    // Needs two clips and a strict majority: 3 of 5 is enough, 2 of 4 is not. A single clip
    // therefore never leads to a finding.
    if (best_members.size() < 2 || 2 * best_members.size() <= clips.size()) return {};
    std::sort(best_members.begin(), best_members.end());
    // The median distance moves the centre to the middle of its members. With offsets 3598, 3600
    // and 3601 centred on 3601, the distances are -3, -1 and 0, and the result is 3600.
    const std::int64_t consensus = fold_day_offset(*best_centre + best_members[best_members.size() / 2]);

    const std::int64_t r = floor_mod(consensus, 3600);
    // Distance to the nearest whole hour, on either side: 3590 is 10 seconds away and passes. An
    // offset of 5 h 30 min leaves 1800, which ends the check without reporting outliers either.
    if (std::min(r, 3600 - r) > 30) return {};

    std::vector<ClockFinding> findings;
    std::vector<const ClipTimecode*> outliers;
    // Thirty seconds decides who joins the agreement, 300 who is reported, so a clip 100 seconds
    // off goes unmentioned.
    for (const ClipTimecode& clip : clips)
        if (const std::int64_t d = fold_day_offset(clip.offset - consensus); d < -300 || d > 300)
            outliers.push_back(&clip);
    if (!outliers.empty()) {
        const ClipTimecode& first = **std::min_element(outliers.begin(), outliers.end(), [](auto* a, auto* b) {
            return a->time != b->time ? a->time < b->time : a->index < b->index;
        });
        const std::int64_t deviation = std::abs(fold_day_offset(first.offset - consensus));
        // One finding covers all the outliers: it names the earliest and counts the rest. Its
        // deviation is rounded to the nearest minute, so 329 seconds gives 300 and 330 gives 360.
        findings.emplace_back(TimecodeOutlier{
            .file_name = clock_file_name(files[first.index]),
            .timecode = first.timecode,
            .count = outliers.size(),
            .deviation_seconds = (deviation + 30) / 60 * 60,
            .time = first.time,
        });
    }
    // The consensus is within 30 seconds of a whole hour here, so rounding only removes that
    // remainder: -7190 gives -2 hours. An offset of -20 gives 0, meaning clock and timecode agree.
    const auto hours = static_cast<std::int64_t>(std::round(static_cast<double>(consensus) / 3600.0));
    if (hours != 0) findings.emplace_back(TimecodeHourOffset{hours * 3600});
    return findings;
}

}  // namespace reelwarden::clock
