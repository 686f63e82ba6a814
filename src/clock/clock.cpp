/*
 * Sorts the files of a source into one group per camera and looks in each group for signs of a
 * wrong clock. run_clock_check collects the serials seen per model, groups the media files, hangs
 * sidecars on their clip's group and hands each group to check_group. That function puts the group
 * in time order and appends its findings; its helpers rely on this order and on files and times
 * running in parallel. Results refer to the file list by index, so the list must keep its order
 * while they are in use.
 */
#include "clock/clock.h"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <set>

#include "base/ascii.h"
#include "base/escaped_name.h"
#include "base/media_kind.h"
#include "clock/clip_sidecars.h"
#include "clock/clock_timecode.h"
#include "platform/civil_time.h"
#include "platform/unicode_case.h"

namespace reelwarden::clock {
namespace {

// The model text must be in lower case, because it is searched for in a lower-cased model.
struct ReleaseRow {
    std::string_view model;
    std::int32_t year;
};

// A longer text stands before a shorter one it contains, so a model matches its most specific row.
constexpr std::array<ReleaseRow, 26> release_table{{
    {"pocket cinema camera 6k pro", 2021},
    {"pocket cinema camera 6k g2", 2022},
    {"pocket cinema camera 6k", 2019},
    {"pocket cinema camera 4k", 2018},
    {"ursa mini pro 12k", 2020},
    {"ursa mini pro", 2017},
    {"eos 5d mark iv", 2016},
    {"nikon d5100", 2011},
    {"nikon d610", 2013},
    {"ilce-7m3", 2018},
    {"ilce-7m4", 2021},
    {"ilce-7sm3", 2020},
    {"ilce-7rm4", 2019},
    {"ilce-7rm5", 2022},
    {"hero13", 2024},
    {"hero12", 2023},
    {"hero11", 2022},
    {"hero10", 2021},
    {"hero9", 2020},
    {"hero8", 2019},
    {"hero7", 2018},
    {"e2-m4", 2019},
    {"e2-s6", 2019},
    {"e2-f6", 2019},
    {"ninjav", 2018},
    {"ninja v", 2018},
}};

// Returns a pointer into the map, or null for a file without an entry, so callers test it before
// use.
const CaptureInfo* info_of(std::span<const plan::ScannedFile> files, const CaptureMap& capture, std::size_t index) {
    const auto found = capture.find(files[index].path);
    return found == capture.end() ? nullptr : &found->second;
}

std::string model_key(const CaptureInfo* info) {
    return info && info->model ? platform::unicode::to_lower(*info->model) : std::string();
}

bool is_photo(base::MediaKind kind) { return kind == base::MediaKind::Raw || kind == base::MediaKind::Jpeg; }

// The key joins camera folder and name pattern, so numbers are compared only between files of one
// folder and one naming scheme.
struct NumberedFile {
    std::string key;
    platform::LocalDateTime time;
    std::uint32_t number = 0;
    std::size_t index = 0;
};

// The file's clip number and the pattern of the rest of its name, or none without a 3- to 5-digit run.
std::optional<NumberedFile> numbered_file(const plan::ScannedFile& file, const platform::LocalDateTime& time,
                                          std::size_t index) {
    const std::string& name = plan::naming_key(file);
    struct Run {
        std::size_t start, length;
    };
    // Collects every run of digits with its place, so that the number can be chosen from the end
    // and the pattern then built from the start.
    std::vector<Run> runs;
    for (std::size_t i = 0; i < name.size();) {
        if (!base::ascii::is_digit(name[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < name.size() && base::ascii::is_digit(name[end])) ++end;
        runs.push_back({i, end - i});
        i = end;
    }
    // Searching backwards picks the last run of 3 to 5 digits. "A001_C0042" gives 42, not 1, while
    // "GX010042" gives nothing because its only run has six digits.
    const auto number_run = std::find_if(runs.rbegin(), runs.rend(),
                                         [](const Run& r) { return r.length >= 3 && r.length <= 5; });
    if (number_run == runs.rend()) return std::nullopt;
    // The chosen run becomes "#" and runs of eight or more digits become "*", so a date in the
    // name does not split a series: "20240501_C0042" turns into "*_C#". Other runs stay as they
    // are and keep series apart.
    std::string pattern;
    std::size_t at = 0;
    for (const Run& run : runs) {
        pattern.append(name, at, run.start - at);
        if (run.start == number_run->start)
            pattern += '#';
        else if (run.length >= 8)
            pattern += '*';
        else
            pattern.append(name, run.start, run.length);
        at = run.start + run.length;
    }
    pattern.append(name, at);
    // The run has at most five digits, so stoul cannot fail and the value fits into 32 bits.
    return NumberedFile{
        .key = file.camera_folder + "/" + pattern,
        .time = time,
        .number = static_cast<std::uint32_t>(std::stoul(name.substr(number_run->start, number_run->length))),
        .index = index};
}

// Reports the first pair of neighbouring numbers in one series where the higher number is more
// than an hour older than the lower one.
std::optional<OutOfSequence> out_of_sequence(std::span<const plan::ScannedFile> files, const ClockGroup& group) {
    std::vector<NumberedFile> numbered;
    for (std::size_t n = 0; n < group.files.size(); ++n)
        if (auto file = numbered_file(files[group.files[n]], group.times[n], group.files[n])) numbered.push_back(*file);
    // The sort is stable, so files with the same key and number stay in the group's time order.
    std::stable_sort(numbered.begin(), numbered.end(), [](const NumberedFile& a, const NumberedFile& b) {
        return a.key != b.key ? a.key < b.key : a.number < b.number;
    });
    for (std::size_t n = 1; n < numbered.size(); ++n) {
        const NumberedFile& a = numbered[n - 1];
        const NumberedFile& b = numbered[n];
        // Equal numbers say nothing about order, and numbers of different series must not be
        // compared.
        if (a.key != b.key || b.number <= a.number) continue;
        // The hour is a tolerance: with number 41 at 14:00, number 42 at 13:00 passes and at 12:59
        // is reported. When the subtraction gives no value, the pair is skipped.
        const auto hour_before = platform::add_seconds(a.time, -3600);
        if (hour_before && b.time < *hour_before)
            return OutOfSequence{clock_file_name(files[b.index]), clock_file_name(files[a.index])};
    }
    return std::nullopt;
}

// Returns the earliest file whose recorded offset differs from the computer's offset at that
// wall-clock time; files without an offset are passed over.
std::optional<ZoneMismatch> zone_mismatch(std::span<const plan::ScannedFile> files, const CaptureMap& capture,
                                          const ClockGroup& group) {
    for (std::size_t n = 0; n < group.files.size(); ++n) {
        const CaptureInfo* info = info_of(files, capture, group.files[n]);
        if (!info || !info->offset_minutes) continue;
        // In the hour repeated when summer time ends, either offset is right for the wall-clock reading.
        const auto valid = platform::utc_offsets_for_local(group.times[n]);
        if (std::any_of(valid.begin(), valid.end(),
                        [&](std::int32_t seconds) { return seconds / 60 == *info->offset_minutes; }))
            continue;
        // An empty list of valid offsets also leads here, so the single offset is compared as well
        // before a mismatch is reported.
        const std::int32_t computer = platform::utc_offset_for_local(group.times[n]) / 60;
        if (computer != *info->offset_minutes) return ZoneMismatch{group.times[n], *info->offset_minutes, computer};
    }
    return std::nullopt;
}

// Counts the files whose name and metadata disagree by 25 hours or more, and keeps the two times
// of the first one as the example.
std::optional<NameDateMismatch> name_date_mismatch(std::span<const plan::ScannedFile> files, const CaptureMap& capture,
                                                   const ClockGroup& group) {
    std::optional<NameDateMismatch> found;
    for (const std::size_t index : group.files) {
        const CaptureInfo* info = info_of(files, capture, index);
        if (!info || !info->name_time || !info->captured) continue;
        // The division drops the part hour, so a difference of 24 h 59 min still gives 24 and
        // passes, in either direction.
        const std::int64_t hours = platform::seconds_between(*info->name_time, *info->captured) / 3600;
        if (hours <= 24 && hours >= -24) continue;
        if (!found) found = NameDateMismatch{0, *info->name_time, *info->captured};
        ++found->count;
    }
    return found;
}

// Picks the date to show for the implausible files. The name's time is tested before the clock
// time, since a file can be flagged for its name alone, and its plausible clock time would then
// explain nothing.
std::optional<platform::LocalDateTime> first_implausible(std::span<const plan::ScannedFile> files,
                                                         const CaptureMap& capture, const ClockGroup& group) {
    for (std::size_t n = 0; n < group.files.size(); ++n) {
        const CaptureInfo* info = info_of(files, capture, group.files[n]);
        if (info && info->name_time && !is_plausible_year(info->name_time->year)) return info->name_time;
        if (!is_plausible_year(group.times[n].year)) return group.times[n];
    }
    return std::nullopt;
}

// An empty group would give "photo", as all_of holds for no elements; run_clock_check makes a
// group only when it has a file to put in.
std::string_view noun_of(std::span<const plan::ScannedFile> files, const ClockGroup& group) {
    const auto all = [&](auto test) {
        return std::all_of(group.files.begin(), group.files.end(), [&](std::size_t i) { return test(files[i].kind); });
    };
    if (all(is_photo)) return "photo";
    if (all([](base::MediaKind k) { return k == base::MediaKind::Video; })) return "clip";
    if (all([](base::MediaKind k) { return k == base::MediaKind::Audio; })) return "recording";
    return "file";
}

// Expects a group with unsorted files and empty times, since times is only appended to. Findings
// are added in the order of the ClockFinding variants, which the header promises, so a new check
// has to go in at its variant's place.
void check_group(std::span<const plan::ScannedFile> files, const CaptureMap& capture,
                 const platform::LocalDateTime& now, ClockGroup& group) {
    // Each file's time is worked out once; the order is that of clock_time_less.
    std::vector<std::pair<platform::LocalDateTime, std::size_t>> timed;
    for (const std::size_t index : group.files)
        timed.emplace_back(file_capture_time_local(files, capture, index), index);
    // This repeats the order of clock_time_less on times already worked out; change both together.
    // Full ties keep the order of the file list.
    std::stable_sort(timed.begin(), timed.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return files[a.second].stem < files[b.second].stem;
    });
    group.files.clear();
    for (const auto& [time, index] : timed) {
        group.files.push_back(index);
        group.times.push_back(time);
    }

    // Must run after the sort, so that the first flagged time is also the earliest.
    const auto flagged = [&](const FilePredicate& predicate) {
        return collect_flagged_files(group.files, group.times, predicate);
    };
    if (auto future = flagged([&](std::size_t, const platform::LocalDateTime& t) { return is_future_time(t, now); }))
        group.findings.emplace_back(FutureDates{future->count, future->first});
    if (auto implausible = flagged([&](std::size_t index, const platform::LocalDateTime& t) {
            const CaptureInfo* info = info_of(files, capture, index);
            return !is_plausible_year(t.year) || (info && info->name_time && !is_plausible_year(info->name_time->year));
        }))
        group.findings.emplace_back(ImplausibleDates{
            implausible->count, first_implausible(files, capture, group).value_or(implausible->first)});
    // An empty key contains none of the table's texts, so the group without a model skips this
    // check.
    if (const auto year = camera_release_year(group.key))
        if (auto early = flagged(
                [&](std::size_t, const platform::LocalDateTime& t) { return is_before_release(t, *year); }))
            group.findings.emplace_back(BeforeModelRelease{early->count, early->first, *year});
    if (auto reset = flagged([](std::size_t, const platform::LocalDateTime& t) { return is_reset_clock_date(t); }))
        group.findings.emplace_back(ResetClockDates{reset->count, reset->first});
    if (auto zone = zone_mismatch(files, capture, group)) {
        // With the camera at +120 and the computer at +60 minutes this gives -3600, which moves
        // the times back one hour.
        group.zone_shift = static_cast<std::int64_t>(zone->computer_minutes - zone->camera_minutes) * 60;
        group.findings.emplace_back(*zone);
    }
    if (auto names = name_date_mismatch(files, capture, group)) group.findings.emplace_back(*names);
    if (auto sequence = out_of_sequence(files, group)) group.findings.emplace_back(*sequence);
    for (ClockFinding& finding : timecode_findings(group.files, group.times, files, capture))
        group.findings.push_back(std::move(finding));
    const bool any_photo = std::any_of(group.files.begin(), group.files.end(),
                                       [&](std::size_t i) { return is_photo(files[i].kind); });
    const bool any_captured = std::any_of(group.files.begin(), group.files.end(), [&](std::size_t i) {
        const CaptureInfo* info = info_of(files, capture, i);
        return info && info->captured;
    });
    // A single photo, or a single file with a capture time, is enough to suppress this finding.
    if (!any_photo && !any_captured) group.findings.emplace_back(FileDatesOnly{});
    group.noun = noun_of(files, group);
}

}  // namespace

// Both ends count as plausible: 1980 and 2037 pass, 1979 and 2038 do not.
bool is_plausible_year(std::int32_t year) { return year >= 1980 && year <= 2037; }

// Allows one hour of lead: at 12:00:00, a time of 13:00:00 passes and 13:00:01 is in the future.
// If the limit cannot be computed, nothing is.
bool is_future_time(const platform::LocalDateTime& time, const platform::LocalDateTime& now) {
    const auto limit = platform::add_seconds(now, 3600);
    return limit && time > *limit;
}

// Implausible years are left out, so a file from 1979 is not reported a second time here. Only
// years are compared: a file from any day of the release year passes.
bool is_before_release(const platform::LocalDateTime& time, std::int32_t release_year) {
    return is_plausible_year(time.year) && time.year < release_year;
}

// Matches the first hour of 1 January in any year: 00:59 does, 01:00 does not.
bool is_reset_clock_date(const platform::LocalDateTime& time) {
    return time.month == 1 && time.day == 1 && time.hour == 0;
}

// The first matching row wins. A model holding the first row's text also holds the third row's,
// yet gives 2021 and not 2019.
std::optional<std::int32_t> camera_release_year(std::string_view lower_model) {
    for (const ReleaseRow& row : release_table)
        if (lower_model.find(row.model) != std::string_view::npos) return row.year;
    return std::nullopt;
}

std::string clock_file_name(const plan::ScannedFile& file) {
    return base::escaped_name(file.ext.empty() ? file.stem : file.stem + "." + file.ext);
}

platform::LocalDateTime file_capture_time_local(std::span<const plan::ScannedFile> files, const CaptureMap& capture,
                                                std::size_t index) {
    // A capture time from metadata wins even over modified_override, which counts only for files
    // without one.
    if (const CaptureInfo* info = info_of(files, capture, index); info && info->captured) return *info->captured;
    const plan::ScannedFile& file = files[index];
    return platform::local_date_time_from_file_time(file.modified_override.value_or(file.modified));
}

bool clock_time_less(std::span<const plan::ScannedFile> files, const CaptureMap& capture, std::size_t a,
                     std::size_t b) {
    const platform::LocalDateTime time_a = file_capture_time_local(files, capture, a);
    const platform::LocalDateTime time_b = file_capture_time_local(files, capture, b);
    if (time_a != time_b) return time_a < time_b;
    return files[a].stem < files[b].stem;
}

// Gives no value instead of a count of zero, so callers can add a finding whenever there is a
// result. Entries beyond the shorter of the two spans are ignored.
std::optional<FlaggedFiles> collect_flagged_files(std::span<const std::size_t> files,
                                                  std::span<const platform::LocalDateTime> times,
                                                  const FilePredicate& flagged) {
    std::optional<FlaggedFiles> found;
    for (std::size_t n = 0; n < files.size() && n < times.size(); ++n) {
        if (!flagged(files[n], times[n])) continue;
        if (!found) found = FlaggedFiles{0, times[n]};
        ++found->count;
    }
    return found;
}

ClockCheck run_clock_check(std::span<const plan::ScannedFile> files, const CaptureMap& capture,
                           const platform::LocalDateTime& now) {
    // A file without a serial belongs to the one camera of its model that has one; with several such
    // cameras (or none) it stays with the other files of its model that carry none.
    std::map<std::string, std::set<std::string>> serials_of_model;
    // This pass must finish before grouping, since a file may come before the one that reveals the
    // serial. Sidecar entries count here too.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (const CaptureInfo* info = info_of(files, capture, i); info && info->serial)
            serials_of_model[model_key(info)].insert(*info->serial);

    const std::vector<std::optional<std::size_t>> owners = clips_of_sidecars(files);
    // The map's order by CameraKey becomes the order of the result, with the empty model first and
    // a missing serial before known ones.
    std::map<CameraKey, ClockGroup> groups;
    std::map<std::size_t, CameraKey> group_of_file;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (is_sidecar(files[i])) continue;  // it joins its clip's group below, never one of its own
        const CaptureInfo* info = info_of(files, capture, i);
        CameraKey camera{model_key(info), info ? info->serial : std::nullopt};
        // If a model's files carry serial A, none and A, they form one group; with A, none and B
        // they form three.
        if (!camera.serial)
            if (const auto known = serials_of_model.find(camera.key);
                known != serials_of_model.end() && known->second.size() == 1)
                camera.serial = *known->second.begin();
        auto [slot, added] = groups.try_emplace(camera);
        ClockGroup& group = slot->second;
        if (added) {
            group.key = camera.key;
            group.serial = camera.serial;
            // A key that is not empty came from info's model, so info is not null here.
            group.label = camera.key.empty() ? std::string(files_without_model_label) : *info->model;
        }
        group.files.push_back(i);
        group_of_file.emplace(i, camera);
    }
    // A second pass is needed because a sidecar may stand before its clip in the list.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (owners[i])
            if (const auto clip = group_of_file.find(*owners[i]); clip != group_of_file.end())
                groups.at(clip->second).sidecars.push_back({i, *owners[i]});

    ClockCheck check;
    // Counted before the loop below, which needs the full count for the first label already and
    // moves the groups out as it goes.
    std::map<std::string, std::size_t> groups_of_model;
    for (const auto& [camera, group] : groups) ++groups_of_model[camera.key];
    for (auto& [camera, group] : groups) {
        // The group without a serial keeps the plain model name, which sets it apart from the
        // labels with one.
        if (!camera.key.empty() && camera.serial && groups_of_model[camera.key] > 1)
            group.label += " (" + *camera.serial + ")";
        check_group(files, capture, now, group);
        check.groups.push_back(std::move(group));
    }
    return check;
}

// Takes the files by value, so the job does not depend on the caller's list while it runs.
std::pair<CaptureMap, ClockCheck> clock_job_main(std::vector<plan::ScannedFile> files,
                                                 std::shared_ptr<exiftool::ExifToolPool> pool) {
    CaptureMap capture = read_capture_info(pool.get(), files);
    // Gives up this job's share of the pool as soon as the read is done, as the check does not
    // need it.
    pool.reset();
    ClockCheck check = run_clock_check(files, capture, platform::local_date_time_now());
    return {std::move(capture), std::move(check)};
}

}  // namespace reelwarden::clock
