/*
 * Turns the tags ExifTool reads from media files into one CaptureInfo per path: model, serial,
 * timecode, zone offset and capture time. read_capture_info asks for all files in one call, hands
 * each answer to capture_info_from_tags, and at the end lets clips take missing facts from their
 * sidecars. The capture time and the zone offset are worked out separately, and the offset is not
 * applied to the time. A fact that is missing or malformed becomes an empty optional, not an
 * error. Only names in tag_names are requested, so a tag newly looked up by a helper has to be
 * added there too.
 */
#include "clock/capture_info.h"

#include <array>
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "base/ascii.h"
#include "base/logging.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "clock/clip_sidecars.h"
#include "clock/timecode.h"
#include "exiftool/tag_values.h"
#include "platform/civil_time.h"

namespace reelwarden::clock {
namespace {

// A Sony clip's metadata file read on its own gives its tags under the name of its root element.
constexpr std::array<std::string_view, 27> tag_names{"DateTimeOriginal",
                                                     "CreationDate",
                                                     "CreationDateValue",
                                                     "NonRealTimeMetaCreationDateValue",
                                                     "CreateDate",
                                                     "OffsetTimeOriginal",
                                                     "TimeZone",
                                                     "DaylightSavings",
                                                     "Make",
                                                     "Model",
                                                     "DeviceModelName",
                                                     "NonRealTimeMetaDeviceModelName",
                                                     "CameraModel",
                                                     "CameraType",
                                                     "AppleProappsImageTIFFModel",
                                                     "Originator",
                                                     "SerialNumber",
                                                     "InternalSerialNumber",
                                                     "CameraSerialNumber",
                                                     "ZcamCameraSn",
                                                     "AppleProappsClipID",
                                                     "LtcChangeTableLtcChangeValue",
                                                     "NonRealTimeMetaLtcChangeTableLtcChangeValue",
                                                     "TimeReference",
                                                     "SampleRate",
                                                     "BwfxmlSpeedTimecodeRate",
                                                     "BwfxmlSpeedTimecodeFlag"};

// A JSON string trimmed (absent when blank); any other value as its compact JSON text.
std::optional<std::string> tag_text(const nlohmann::json& tags, std::string_view key) {
    // On a JSON value that is not an object, find gives end(), so the tag counts as absent.
    const auto found = tags.find(key);
    if (found == tags.end()) return std::nullopt;
    if (!found->is_string()) return found->dump();
    const std::string_view trimmed = base::text::trim(found->get_ref<const std::string&>());
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

// The order of the keys is their rank: the first one with a usable text wins, and a blank one lets
// the next be tried.
std::optional<std::string> first_tag_text(const nlohmann::json& tags, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys)
        if (auto text = tag_text(tags, key)) return text;
    return std::nullopt;
}

// An empty text is refused, so std::stoi is not handed one by the callers that rely on this check.
bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<unsigned> two_digits(std::string_view text, std::size_t at) {
    // The length is checked first, as substr throws when its start lies beyond the end of the
    // text.
    if (at + 2 > text.size() || !all_digits(text.substr(at, 2))) return std::nullopt;
    return static_cast<unsigned>((text[at] - '0') * 10 + (text[at + 1] - '0'));
}

std::optional<platform::LocalDateTime> make_date_time(int year, unsigned month, unsigned day, unsigned hour,
                                                      unsigned minute, unsigned second) {
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // Refuses dates that are not in the calendar, such as 30 February or the month 0 of an unset
    // "0000:00:00 00:00:00". Second 60 is let through for a leap second.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    return platform::LocalDateTime{.year = year,
                                   .month = static_cast<std::uint8_t>(month),
                                   .day = static_cast<std::uint8_t>(day),
                                   .hour = static_cast<std::uint8_t>(hour),
                                   .minute = static_cast<std::uint8_t>(minute),
                                   .second = static_cast<std::uint8_t>(second)};
}

// "YYYY:MM:DD HH:MM:SS" at the start of a text; the rest (fractions, a zone) is ignored.
std::optional<platform::LocalDateTime> exif_date_time(std::string_view text) {
    // 19 is the length of "YYYY:MM:DD HH:MM:SS". The separators are checked at their fixed places,
    // so a date written with dashes gives no time.
    if (text.size() < 19 || !all_digits(text.substr(0, 4)) || text[4] != ':' || text[7] != ':' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int year = std::stoi(std::string(text.substr(0, 4)));
    const auto month = two_digits(text, 5), day = two_digits(text, 8), hour = two_digits(text, 11),
               minute = two_digits(text, 14), second = two_digits(text, 17);
    if (!month || !day || !hour || !minute || !second) return std::nullopt;
    return make_date_time(year, *month, *day, *hour, *minute, *second);
}

// "YYYYMMDDHHMMSS".
std::optional<platform::LocalDateTime> compact_date_time(std::string_view text) {
    if (text.size() != 14 || !all_digits(text)) return std::nullopt;
    // The text is known to be 14 digits, so two_digits has a value at each place asked for below.
    const auto pair = [&](std::size_t at) { return *two_digits(text, at); };
    return make_date_time(std::stoi(std::string(text.substr(0, 4))), pair(4), pair(6), pair(8), pair(10), pair(12));
}

std::optional<platform::LocalDateTime> string_date_time(const nlohmann::json& tags, std::string_view key) {
    const auto found = tags.find(key);
    if (found == tags.end() || !found->is_string()) return std::nullopt;
    return exif_date_time(found->get_ref<const std::string&>());
}

// Camera clocks that write UTC into "CreateDate": shown in the computer's zone at that instant.
platform::LocalDateTime local_from_utc(const platform::LocalDateTime& utc) {
    // The nanoseconds go alongside, as civil_seconds counts whole seconds only.
    return platform::local_date_time_at_seconds(platform::civil_seconds(utc), utc.nanosecond);
}

// from_utc marks a local time that was converted from UTC with the computer's zone, and so depends
// on that zone rather than on what the camera's clock showed.
struct CaptureTime {
    platform::LocalDateTime local;
    bool from_utc = false;
};

// Ranks the date tags. DateTimeOriginal wins for every kind of file and is the only one used for
// anything but video. For video the creation dates follow, with the wall time kept as written and
// any zone after it ignored: "2024:05:01 12:00:00+02:00" stays 12:00. CreateDate comes last, as it
// needs a guess about its zone.
std::optional<CaptureTime> capture_time(base::MediaKind kind, const nlohmann::json& tags) {
    if (!tags.is_object()) return std::nullopt;
    if (auto original = string_date_time(tags, "DateTimeOriginal")) return CaptureTime{*original};
    if (kind != base::MediaKind::Video) return std::nullopt;
    const bool gopro = base::text::ascii_upper(tag_text(tags, "Model").value_or("")).starts_with("HERO");
    for (const char* key : {"CreationDate", "CreationDateValue", "NonRealTimeMetaCreationDateValue"})
        if (auto creation = string_date_time(tags, key)) return CaptureTime{*creation};
    const auto created = string_date_time(tags, "CreateDate");
    if (!created) return std::nullopt;
    // A model that starts with "HERO" has its CreateDate taken as local time already; converting
    // it would shift it by the computer's offset.
    if (gopro) return CaptureTime{*created};
    return CaptureTime{local_from_utc(*created), true};
}

// Canon and Nikon write the standard offset into "TimeZone" and summer time apart.
std::optional<std::int32_t> time_zone_minutes(const nlohmann::json& tags) {
    // The value may be a text such as "+01:00" or a number of minutes. A fractional number gives
    // no offset, and the size limit keeps the cast from double within the range of the integer.
    const auto zone = tags.find("TimeZone");
    if (zone == tags.end()) return std::nullopt;
    std::optional<std::int32_t> minutes;
    if (zone->is_string())
        minutes = parse_utc_offset(zone->get_ref<const std::string&>());
    else if (zone->is_number_integer())
        minutes = static_cast<std::int32_t>(zone->get<std::int64_t>());
    else if (zone->is_number_float() && std::trunc(zone->get<double>()) == zone->get<double>() &&
             std::abs(zone->get<double>()) < 1e6)
        minutes = static_cast<std::int32_t>(zone->get<double>());
    if (!minutes) return std::nullopt;
    const auto daylight = tag_text(tags, "DaylightSavings");
    const std::string make = base::text::ascii_upper(tag_text(tags, "Make").value_or(""));
    // With "TimeZone" at +01:00 and summer time on, 60 + 60 gives 120 minutes. Other makes get no
    // extra hour, whatever their "DaylightSavings" says.
    if (daylight && *daylight != "0" && make.size() >= 5 && (make.starts_with("NIKON") || make.starts_with("CANON")))
        *minutes += 60;
    return minutes;
}

// Tries the sources in order, and one that does not parse gives way to the next. The summer time
// hour is added only to "TimeZone".
std::optional<std::int32_t> offset_of(const nlohmann::json& tags) {
    if (auto minutes = time_zone_minutes(tags)) return minutes;
    if (const auto original = tag_text(tags, "OffsetTimeOriginal"))
        if (auto minutes = parse_utc_offset(*original)) return minutes;
    // The zone follows the 19 characters of date and time: "2024:05:01 12:00:00+02:00" leaves
    // "+02:00", which is 120 minutes. With a fraction of a second in between, the rest does not
    // start with a sign and gives no offset.
    if (const auto value = first_tag_text(tags, {"CreationDateValue", "NonRealTimeMetaCreationDateValue"});
        value && value->size() > 19)
        return parse_utc_offset(std::string_view(*value).substr(19));
    return std::nullopt;
}

// "12 171 0 255" (bytes of a serial) becomes "0cab00ff"; any other text stays as it is.
std::string internal_serial(const std::string& text) {
    std::string hex;
    int pieces = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t begin = text.find_first_not_of(" \t\n\r\f\v", start);
        if (begin == std::string::npos) break;
        // Without a further blank the search gives npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find_first_of(" \t\n\r\f\v", begin), text.size());
        std::string_view piece = std::string_view(text).substr(begin, end - begin);
        if (piece.starts_with('+')) piece.remove_prefix(1);
        // One piece that is no byte makes the whole text come back unchanged. The limit of three
        // digits is checked before std::stoi, which would throw on a number too large for int.
        if (!all_digits(piece) || piece.size() > 3 || std::stoi(std::string(piece)) > 255) return text;
        hex += fmt::format("{:02x}", std::stoi(std::string(piece)));
        ++pieces;
        start = end;
    }
    // A lone number such as "123" is more likely a plain serial than a single byte, so it is kept
    // as written.
    return pieces >= 2 ? hex : text;
}

std::optional<std::string> serial_of(const nlohmann::json& tags) {
    // Serials meant to be read as they stand come first; the internal one is used only when none
    // of them has a text.
    if (auto serial = first_tag_text(tags, {"CameraSerialNumber", "SerialNumber", "ZcamCameraSn"})) return serial;
    if (const auto internal = tag_text(tags, "InternalSerialNumber")) return internal_serial(*internal);
    return std::nullopt;
}

std::optional<platform::LocalDateTime> name_time_of(const nlohmann::json& tags, const std::string& stem) {
    // A clip ID in the tags replaces the file's stem entirely: if it holds no time, the stem is
    // not tried.
    const std::string text = tag_text(tags, "AppleProappsClipID").value_or(stem);
    // Cuts the text at "-", "." and "_" and takes the first piece that is a full compact date and
    // time. "A001_20240501123000_C001" fails on "A001" and then gives 2024-05-01 12:30:00. After
    // the last piece, start is one past the size, which ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find_first_of("-._", start), text.size());
        if (auto time = compact_date_time(std::string_view(text).substr(start, end - start))) return time;
        start = end + 1;
    }
    return std::nullopt;
}

bool has_quicktime_extension(const std::filesystem::path& path) {
    const std::string ext = base::text::ascii_upper(plan::split_file_name(base::utf8_path(path.filename())).ext);
    return ext == "BRAW" || ext == "MOV" || ext == "MP4";
}

// A camera may write what it knows of a clip only into the clip's metadata file (a Sony clip's model and
// timecode): the clip takes each fact it lacks from there, as the clock check judges the clip alone.
void lend_sidecar_facts(std::span<const plan::ScannedFile> files, CaptureMap& captures) {
    // One slot per file, in the same order: for a sidecar the index of its clip in files,
    // otherwise empty.
    const std::vector<std::optional<std::size_t>> clips = clips_of_sidecars(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!clips[i]) continue;
        const auto sidecar = captures.find(files[i].path);
        if (sidecar == captures.end()) continue;
        // Copied before captures[...] below, which may insert an entry for a clip that had no
        // answer of its own.
        const CaptureInfo lent = sidecar->second;
        CaptureInfo& clip = captures[files[*clips[i]].path];
        // Facts are filled in one by one, so what the clip says itself is never overwritten by its
        // sidecar.
        if (!clip.model) clip.model = lent.model;
        if (!clip.serial) clip.serial = lent.serial;
        if (!clip.timecode) clip.timecode = lent.timecode;
        if (!clip.offset_minutes) clip.offset_minutes = lent.offset_minutes;
        // The time and its UTC mark move together, since the mark is only true of the time it was
        // found with.
        if (!clip.captured) {
            clip.captured = lent.captured;
            clip.captured_from_utc = lent.captured_from_utc;
        }
    }
}

}  // namespace

CaptureInfo capture_info_from_tags(const plan::ScannedFile& file, nlohmann::json tags) {
    // The timecode read from the file itself is put among the tags, so it has to be there before
    // start_timecode_from_tags runs. This is why tags is taken by value. Other kinds and
    // extensions are not opened here.
    if (file.kind == base::MediaKind::Video && has_quicktime_extension(file.path))
        if (auto track = quicktime_start_timecode(file.path)) tags["_StartTimecode"] = *track;
    const std::optional<CaptureTime> captured = capture_time(file.kind, tags);
    // "Make" is last among the model tags: the maker's name stands in only when nothing names a
    // model. The name time is kept beside the capture time and does not replace it.
    return CaptureInfo{
        .model = first_tag_text(tags, {"Model", "DeviceModelName", "NonRealTimeMetaDeviceModelName", "CameraModel",
                                       "CameraType", "AppleProappsImageTIFFModel", "Originator", "Make"}),
        .serial = serial_of(tags),
        .timecode = start_timecode_from_tags(tags),
        .offset_minutes = offset_of(tags),
        .captured = captured ? std::optional(captured->local) : std::nullopt,
        .name_time = name_time_of(tags, file.stem),
        .captured_from_utc = captured && captured->from_utc,
    };
}

CaptureMap read_capture_info(exiftool::ExifToolPool* pool, std::span<const plan::ScannedFile> files) {
    CaptureMap captures;
    // Without a pool, or when the whole query fails, the map comes back empty: callers go on
    // without capture facts instead of failing.
    if (!pool) return captures;
    std::vector<std::filesystem::path> paths;
    for (const plan::ScannedFile& file : files) paths.push_back(file.path);
    const std::vector<std::string> tags(tag_names.begin(), tag_names.end());
    auto answers = pool->read_tags(paths, tags);
    if (!answers) {
        base::logging::get("reelwarden::ingest")
            ->warn("cannot read capture dates: {}", exiftool::describe(answers.error()));
        return captures;
    }
    // Answers are matched to files by position, so paths must keep the order of files. A file
    // without an answer gets no entry here, and a path listed twice keeps the later one.
    for (std::size_t i = 0; i < files.size() && i < answers->size(); ++i)
        if (auto& tags = (*answers)[i])
            captures.insert_or_assign(files[i].path, capture_info_from_tags(files[i], std::move(*tags)));
    // Runs after all answers are in, because a sidecar may come before or after its clip in files.
    lend_sidecar_facts(files, captures);
    return captures;
}

// Gives the same time as capture_time picks for CaptureInfo, but without saying whether it was
// converted from UTC.
std::optional<platform::LocalDateTime> parse_capture_datetime(base::MediaKind kind, const nlohmann::json& tags) {
    const std::optional<CaptureTime> time = capture_time(kind, tags);
    return time ? std::optional(time->local) : std::nullopt;
}

// A sign is required, so "Z" or a bare "0200" gives no offset. The digits are gathered whatever
// stands between them, and there must be four: "-03:30" gives -(3 * 60 + 30) = -210, while "+2:00"
// has three and gives none.
std::optional<std::int32_t> parse_utc_offset(std::string_view text) {
    text = base::text::trim(text);
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return std::nullopt;
    const int sign = text.front() == '-' ? -1 : 1;
    std::string digits;
    for (const char c : text.substr(1))
        if (base::ascii::is_digit(c)) digits += c;
    if (digits.size() != 4) return std::nullopt;
    // The sign applies to hours and minutes together; applied to the hours alone, "-03:30" would
    // come out as -150.
    return sign * (std::stoi(digits.substr(0, 2)) * 60 + std::stoi(digits.substr(2, 2)));
}

}  // namespace reelwarden::clock
