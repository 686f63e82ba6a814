#pragma once
// The capture information of the files of an ingest source, read through the ExifTool pool.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "base/media_kind.h"
#include "exiftool/exiftool.h"
#include "plan/plan.h"
#include "platform/local_date_time.h"

namespace reelwarden::clock {

// What the camera wrote about one file. An absent field: the file carries no usable value for it.
struct CaptureInfo {
    std::optional<std::string> model;
    std::optional<std::string> serial;
    std::optional<std::string> timecode;               // "HH:MM:SS:FF", ";" before the frames for drop-frame
    std::optional<std::int32_t> offset_minutes;        // the camera's offset from UTC, east positive
    std::optional<platform::LocalDateTime> captured;   // local wall-clock time, whole seconds
    std::optional<platform::LocalDateTime> name_time;  // a 14-digit date-time in the clip identifier or file name
    bool captured_from_utc = false;                    // `captured` was written in UTC and put into the computer's zone
    bool operator==(const CaptureInfo&) const = default;
};

struct PathHash {
    std::size_t operator()(const std::filesystem::path& path) const { return std::filesystem::hash_value(path); }
};

// Keyed by the file's full path; files ExifTool said nothing about have no entry.
using CaptureMap = std::unordered_map<std::filesystem::path, CaptureInfo, PathHash>;

// Reads every file in one pool read (200 files a command); a clip takes what it lacks from its metadata
// file. Without a pool, or when the read fails (logged as a warning), the map is empty. Runs on the
// caller's thread, never the UI thread.
CaptureMap read_capture_info(exiftool::ExifToolPool* pool, std::span<const plan::ScannedFile> files);

// The record of one file from its tag object; a video's QuickTime timecode track is read into
// "_StartTimecode" first.
CaptureInfo capture_info_from_tags(const plan::ScannedFile& file, nlohmann::json tags);

// The capture date-time from a tag object: "DateTimeOriginal"; for video also "CreationDate",
// "CreationDateValue" (also as a Sony metadata file names it) and "CreateDate" (UTC, converted to local
// time except for GoPro cameras).
std::optional<platform::LocalDateTime> parse_capture_datetime(base::MediaKind kind, const nlohmann::json& tags);

// "+02:00" gives 120, "-0530" gives -330; a sign and exactly four digits, no range check.
std::optional<std::int32_t> parse_utc_offset(std::string_view text);

}  // namespace reelwarden::clock
