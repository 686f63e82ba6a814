#pragma once
// The camera clock check: the files of a source grouped by camera, each group in time order with
// everything that suggests a wrong clock. Pure: reads its inputs and the computer's zone rules only.
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "clock/capture_info.h"
#include "exiftool/exiftool.h"
#include "plan/plan.h"
#include "platform/local_date_time.h"

namespace reelwarden::clock {

struct FutureDates {
    std::uint64_t count = 0;
    platform::LocalDateTime first;
    bool operator==(const FutureDates&) const = default;
};
struct ImplausibleDates {
    std::uint64_t count = 0;
    platform::LocalDateTime first;
    bool operator==(const ImplausibleDates&) const = default;
};
struct BeforeModelRelease {
    std::uint64_t count = 0;
    platform::LocalDateTime first;
    std::int32_t release_year = 0;
    bool operator==(const BeforeModelRelease&) const = default;
};
struct ResetClockDates {
    std::uint64_t count = 0;
    platform::LocalDateTime first;
    bool operator==(const ResetClockDates&) const = default;
};
struct ZoneMismatch {
    platform::LocalDateTime time;
    std::int32_t camera_minutes = 0;
    std::int32_t computer_minutes = 0;
    bool operator==(const ZoneMismatch&) const = default;
};
struct NameDateMismatch {
    std::uint64_t count = 0;
    platform::LocalDateTime name_time;
    platform::LocalDateTime captured;
    bool operator==(const NameDateMismatch&) const = default;
};
struct OutOfSequence {
    std::string later_file;    // the higher number, recorded earlier
    std::string earlier_file;  // the lower number
    bool operator==(const OutOfSequence&) const = default;
};
struct TimecodeOutlier {
    std::string file_name;
    std::string timecode;
    std::uint64_t count = 0;
    std::int64_t deviation_seconds = 0;  // rounded to whole minutes
    platform::LocalDateTime time;
    bool operator==(const TimecodeOutlier&) const = default;
};
struct TimecodeHourOffset {
    std::int64_t shift_seconds = 0;  // whole hours; positive when the timecode runs ahead of the clock
    bool operator==(const TimecodeHourOffset&) const = default;
};
struct FileDatesOnly {
    bool operator==(const FileDatesOnly&) const = default;
};

// One finding about a camera group; a group lists them in this order, each variant at most once.
using ClockFinding = std::variant<FutureDates, ImplausibleDates, BeforeModelRelease, ResetClockDates, ZoneMismatch,
                                  NameDateMismatch, OutOfSequence, TimecodeOutlier, TimecodeHourOffset, FileDatesOnly>;

// Identifies one camera: its lower-cased model (empty for files without one) and its serial where known.
// Two bodies of one model are two cameras, so a time shift for one never moves the other.
struct CameraKey {
    std::string key;
    std::optional<std::string> serial;
    auto operator<=>(const CameraKey&) const = default;
};

// A camera's metadata file beside a clip (C0001M01.XML) and the clip it belongs to.
struct ClipSidecar {
    std::size_t file = 0;  // indexes into the file list
    std::size_t clip = 0;
    bool operator==(const ClipSidecar&) const = default;
};

struct ClockGroup {
    std::string key;    // the model in lower case; empty for files without a model
    std::string label;  // the model as its first file writes it, with the serial when another group shares it
    std::vector<std::size_t> files;              // indexes into the file list, in time order
    std::vector<platform::LocalDateTime> times;  // one per entry of `files`
    std::vector<ClipSidecar> sidecars;           // of its clips: they move with their clip and are never counted
    std::vector<ClockFinding> findings;
    std::optional<std::string> serial;
    std::optional<std::int64_t> zone_shift;  // seconds that move the times into the computer's zone
    std::string_view noun = "file";          // "photo", "clip", "recording" or "file"
    bool operator==(const ClockGroup&) const = default;

    CameraKey camera() const { return {key, serial}; }
};

// Groups ordered by key, then serial (none first); the group without a model comes first.
struct ClockCheck {
    std::vector<ClockGroup> groups;
    bool operator==(const ClockCheck&) const = default;
};

inline constexpr std::string_view files_without_model_label = "Files without a camera model";

// Checks the files' clocks; `now` is the computer's local time. Indexes in the result refer to `files`.
ClockCheck run_clock_check(std::span<const plan::ScannedFile> files, const CaptureMap& capture,
                           const platform::LocalDateTime& now);

// A file's clock time: its metadata capture time as written, else its file time (the override when
// set) in the computer's local time at that instant.
platform::LocalDateTime file_capture_time_local(std::span<const plan::ScannedFile> files, const CaptureMap& capture,
                                                std::size_t index);

// Time order: by clock time, then by stem as bytes.
bool clock_time_less(std::span<const plan::ScannedFile> files, const CaptureMap& capture, std::size_t a, std::size_t b);

struct FlaggedFiles {
    std::uint64_t count = 0;
    platform::LocalDateTime first;
    bool operator==(const FlaggedFiles&) const = default;
};

using FilePredicate = std::function<bool(std::size_t index, const platform::LocalDateTime& time)>;

// How many of a group's files (in time order) the predicate holds for, and the time of the first.
std::optional<FlaggedFiles> collect_flagged_files(std::span<const std::size_t> files,
                                                  std::span<const platform::LocalDateTime> times,
                                                  const FilePredicate& flagged);

bool is_future_time(const platform::LocalDateTime& time, const platform::LocalDateTime& now);
bool is_plausible_year(std::int32_t year);
bool is_before_release(const platform::LocalDateTime& time, std::int32_t release_year);
bool is_reset_clock_date(const platform::LocalDateTime& time);

// The release year of the first model of the table whose text occurs in the lower-cased model.
std::optional<std::int32_t> camera_release_year(std::string_view lower_model);

// A file's name in a finding: "stem.ext", or the stem alone; escaped (base/escaped_name.h), so that two
// names that are not UTF-8 read apart.
std::string clock_file_name(const plan::ScannedFile& file);

// The clock job after a source scan: capture information through the pool (none without one), then the
// check against the computer's current time.
std::pair<CaptureMap, ClockCheck> clock_job_main(std::vector<plan::ScannedFile> files,
                                                 std::shared_ptr<exiftool::ExifToolPool> pool);

}  // namespace reelwarden::clock
