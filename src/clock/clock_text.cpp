/*
 * Turns clock findings, time ranges and durations into the English text shown to the user.
 * clock_summary_text hands a finding to the SummaryText overload for its type, which builds the
 * sentence from the small date, count, zone and duration helpers. The functions keep no state and
 * write times as they are given, without converting between zones.
 */
#include "clock/clock_text.h"

#include <cstdlib>
#include <fmt/format.h>

namespace reelwarden::clock {
namespace {

// Day first: 5 March 2024 reads "05-03-2024".
std::string date_text(const platform::LocalDateTime& t) {
    return fmt::format("{:02}-{:02}-{:04}", t.day, t.month, t.year);
}
std::string clock_text(const platform::LocalDateTime& t) { return fmt::format("{:02}:{:02}", t.hour, t.minute); }
bool same_date(const platform::LocalDateTime& a, const platform::LocalDateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The plural only adds an "s", so a noun passed in must form its plural that way. Zero takes the
// plural too.
std::string count_phrase(std::uint64_t count, std::string_view noun) {
    return count == 1 ? fmt::format("1 {}", noun) : fmt::format("{} {}s", count, noun);
}

// std::visit needs an overload for every alternative of ClockFinding, so a new finding type does
// not compile until it has its text here.
struct SummaryText {
    std::string_view noun;

    std::string operator()(const FutureDates& f) const {
        return fmt::format("{} dated in the future ({})", count_phrase(f.count, noun), date_time_text(f.first));
    }
    std::string operator()(const ImplausibleDates& f) const {
        return fmt::format("{} dated {}", count_phrase(f.count, noun), date_time_text(f.first));
    }
    std::string operator()(const BeforeModelRelease& f) const {
        return fmt::format("{} dated {}, before this model existed ({})", count_phrase(f.count, noun),
                           date_time_text(f.first), f.release_year);
    }
    std::string operator()(const ResetClockDates& f) const {
        return fmt::format("{} dated {}, a reset clock's date", count_phrase(f.count, noun), date_time_text(f.first));
    }
    std::string operator()(const ZoneMismatch& f) const {
        // Widened before subtracting, so extreme offsets cannot overflow. Camera +120 and computer
        // +60 give 60, which reads "1 h ahead".
        const std::int64_t difference = static_cast<std::int64_t>(f.camera_minutes) - f.computer_minutes;
        return fmt::format(
            "Camera time zone {}, this computer {} on {}: times are {} {} (summer time left on, or set for another "
            "zone?)",
            zone_text(f.camera_minutes), zone_text(f.computer_minutes), date_text(f.time),
            duration_words(std::abs(difference) * 60), difference > 0 ? "ahead" : "behind");
    }
    std::string operator()(const NameDateMismatch& f) const {
        return fmt::format("{} named {} but dated {}", count_phrase(f.count, noun), date_time_text(f.name_time),
                           date_time_text(f.captured));
    }
    std::string operator()(const OutOfSequence& f) const {
        return fmt::format("{} is older than {}: the clock was reset", f.later_file, f.earlier_file);
    }
    // duration_words drops the sign, so the text gives the size of the deviation but not its
    // direction.
    std::string operator()(const TimecodeOutlier& f) const {
        return fmt::format("{} with a timecode {} off the clock ({}: TC {}, dated {})", count_phrase(f.count, noun),
                           duration_words(f.deviation_seconds), f.file_name, f.timecode, date_time_text(f.time));
    }
    // The sign only chooses between "ahead of" and "behind". The noun stays singular because it
    // describes "times", as in "the clip times".
    std::string operator()(const TimecodeHourOffset& f) const {
        return fmt::format("Timecode {} {} the {} times (the camera's zone without summer time, or another zone?)",
                           duration_words(f.shift_seconds), f.shift_seconds >= 0 ? "ahead of" : "behind", noun);
    }
    std::string operator()(const FileDatesOnly&) const {
        return "Times from file dates only · the device has no clock metadata";
    }
};

}  // namespace

// The sign is written apart from the magnitude, so -330 gives "-05:30" and -30 gives "-00:30",
// where a plain division would lose the minus. Zero gives "+00:00".
std::string zone_text(std::int32_t minutes) {
    const std::int64_t magnitude = std::abs(static_cast<std::int64_t>(minutes));
    return fmt::format("{}{:02}:{:02}", minutes >= 0 ? "+" : "-", magnitude / 60, magnitude % 60);
}

std::string clock_summary_text(const ClockFinding& finding, std::string_view noun) {
    return std::visit(SummaryText{noun}, finding);
}

std::string date_time_text(const platform::LocalDateTime& t) { return date_text(t) + " " + clock_text(t); }

// On one date this reads like time_range_text; across dates each end puts its date before its
// time.
std::string overlap_range_text(const platform::LocalDateTime& start, const platform::LocalDateTime& end) {
    if (same_date(start, end)) return time_range_text(start, end);
    return fmt::format("{}–{}", date_time_text(start), date_time_text(end));
}

// Across dates the time comes first: "23:50 05-03-2024–00:10 06-03-2024".
std::string time_range_text(const platform::LocalDateTime& start, const platform::LocalDateTime& end) {
    if (same_date(start, end)) return fmt::format("{}–{} on {}", clock_text(start), clock_text(end), date_text(start));
    return fmt::format("{} {}–{} {}", clock_text(start), date_text(start), clock_text(end), date_text(end));
}

// The gap's group indexes must belong to this very check, as they are used without a range test.
// The date is written once only if all four ends share it; otherwise each range carries its own.
std::string capture_range_text(const GroupGap& gap, const ClockCheck& check) {
    const bool one_date = same_date(gap.earlier_start, gap.earlier_end) &&
                          same_date(gap.earlier_start, gap.later_start) && same_date(gap.earlier_start, gap.later_end);
    const std::string ranges = one_date ? fmt::format("{}–{} vs. {}–{} on {}", clock_text(gap.earlier_start),
                                                      clock_text(gap.earlier_end), clock_text(gap.later_start),
                                                      clock_text(gap.later_end), date_text(gap.earlier_start))
                                        : fmt::format("{} vs. {}", time_range_text(gap.earlier_start, gap.earlier_end),
                                                      time_range_text(gap.later_start, gap.later_end));
    return fmt::format("{} and {} don't overlap: {}", check.groups[gap.earlier_group].label,
                       check.groups[gap.later_group].label, ranges);
}

// Gives the size without a sign and drops leftover seconds: 90,061 and -90,061 both read "1 d 1 h
// 1 min".
std::string duration_words(std::int64_t seconds) {
    // Negated in unsigned arithmetic, so the most negative value has a magnitude too.
    const std::uint64_t amount = seconds < 0 ? static_cast<std::uint64_t>(-(seconds + 1)) + 1
                                             : static_cast<std::uint64_t>(seconds);
    const std::uint64_t days = amount / 86'400;
    const std::uint64_t hours = amount % 86'400 / 3600;
    const std::uint64_t minutes = amount % 3600 / 60;
    std::string words;
    const auto add = [&](std::string part) {
        if (!words.empty()) words += ' ';
        words += part;
    };
    if (days > 0) add(fmt::format("{} d", days));
    if (hours > 0) add(fmt::format("{} h", hours));
    // Zero parts are left out, so 86,400 reads "1 d", but the text is never empty: 45 seconds read
    // "0 min".
    if (minutes > 0 || words.empty()) add(fmt::format("{} min", minutes));
    return words;
}

}  // namespace reelwarden::clock
