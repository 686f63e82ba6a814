/*
 * Translates tags held in a JSON object into the fields of a media item. The media file's tags go
 * through apply_tags, which sets the fields common to all kinds and then, for anything but a
 * photo, lets the clip step refine them and add its own. apply_sidecar_tags lays the sidecar's
 * values over the result, so it has to run second: the first step sets rating and orientation
 * anew. The small helpers turn a missing or unusable tag into an empty optional, and the item
 * passed in is the only state that changes.
 */
#include "project/tag_fields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/color_label.h"
#include "base/text.h"
#include "clock/capture_info.h"
#include "clock/timecode.h"
#include "exiftool/tag_values.h"
#include "media/preview.h"

namespace reelwarden::project {
namespace {

using nlohmann::json;

// Limits to 0..maximum and truncates towards zero; a number that is not one counts as 0.
std::uint32_t clamp_to(double value, double maximum) {
    // The negated test also catches NaN, for which the comparison is false. Limiting comes before
    // the cast because converting a double outside the target's range is undefined behaviour; with
    // a maximum of 5, 4.7 gives 4 and 9 gives 5.
    if (!(value > 0)) return 0;
    return static_cast<std::uint32_t>(std::min(value, maximum));
}
std::uint32_t clamp_u32(double value) { return clamp_to(value, std::numeric_limits<std::uint32_t>::max()); }

std::optional<std::uint32_t> number_u32(const json& tags, std::string_view key) {
    const auto value = exiftool::json_map_get(tags, key);
    if (!value) return std::nullopt;
    return clamp_u32(*value);
}

std::optional<double> positive(const json& tags, std::string_view key) {
    const auto value = exiftool::json_map_get(tags, key);
    if (!value || !(*value > 0)) return std::nullopt;
    return value;
}

// Asked for numbers, ExifTool gives an MPEG audio file's SampleRate as its frame header's index (0 to 2):
// the rate follows from it and the MPEG version (3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5).
std::optional<double> sample_rate_of(const json& tags) {
    const auto version = exiftool::json_map_get(tags, "MPEGAudioVersion");
    if (!version) return positive(tags, "SampleRate");
    const auto index = exiftool::json_map_get(tags, "SampleRate");
    // Rows are the version and columns the index: version 3 with index 1 gives 48000, version 2
    // with index 0 gives 22050.
    constexpr std::array<std::array<double, 3>, 4> rates{{
        {11025, 12000, 8000},
        {0, 0, 0},  // reserved
        {22050, 24000, 16000},
        {44100, 48000, 32000},
    }};
    // The bounds are tested as doubles before the casts to array positions, and NaN fails them
    // too. Version 1 passes here, finds a rate of 0 in its row and ends as none below.
    if (!index || !(*index >= 0 && *index < 3) || !(*version >= 0 && *version < 4)) return std::nullopt;
    const double rate = rates[static_cast<std::size_t>(*version)][static_cast<std::size_t>(*index)];
    return rate > 0 ? std::optional<double>(rate) : std::nullopt;
}

std::optional<std::string> first_text(const json& tags, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys)
        if (auto text = exiftool::json_map_get_string(tags, key)) return text;
    return std::nullopt;
}

std::optional<PixelSize> size_text(const json& tags, std::string_view key) {
    const auto text = exiftool::json_map_get_string(tags, key);
    if (!text) return std::nullopt;
    const auto size = exiftool::parse_image_size(*text);
    if (!size) return std::nullopt;
    return PixelSize{size->first, size->second};
}

std::optional<PixelSize> width_and_height(const json& tags) {
    const auto width = number_u32(tags, "ImageWidth");
    const auto height = number_u32(tags, "ImageHeight");
    if (!width || !height) return std::nullopt;
    return PixelSize{*width, *height};
}

bool flag_of(const json& tags, std::string_view key) {
    const auto found = tags.find(key);
    if (found == tags.end()) return false;
    if (found->is_boolean()) return found->get<bool>();
    const auto text = exiftool::json_map_get_string(tags, key);
    return text && base::text::equal_ignoring_ascii_case(*text, "true");
}

std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto start = text.find_first_not_of(" \t\n\v\f\r", at);
        if (start == std::string_view::npos) break;
        const auto end = std::min(text.find_first_of(" \t\n\v\f\r", start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

// "1 171 16" (bytes) gives "01ab10"; any other text is the serial itself.
std::string serial_from_internal(const std::string& text) {
    std::string hex;
    for (const std::string_view piece : words_of(text)) {
        const auto byte = exiftool::parse_u32(piece);
        // One piece that is no number from 0 to 255 makes the whole text the serial, and the hex
        // gathered so far is dropped.
        if (!byte || *byte > 255) return text;
        hex += fmt::format("{:02x}", *byte);
    }
    return hex;
}

// "24 70 2.8 2.8" gives "24-70mm f/2.8"; a text without exactly four numbers stays as it is.
std::string lens_from_numbers(const std::string& text) {
    std::vector<double> numbers;
    // Pieces that are no numbers are skipped and not counted. Equal ends of a range collapse: "50
    // 50 1.8 1.8" gives "50mm f/1.8".
    for (const std::string_view piece : words_of(text))
        if (const auto number = exiftool::parse_decimal(piece)) numbers.push_back(*number);
    if (numbers.size() != 4) return text;
    const auto range = [](double a, double b) { return a == b ? fmt::format("{}", a) : fmt::format("{}-{}", a, b); };
    return fmt::format("{}mm f/{}", range(numbers[0], numbers[1]), range(numbers[2], numbers[3]));
}

// "zTRK<number>=<name>" lines of a recorder's description, ordered by track number.
std::vector<std::string> track_names_of(const std::string& description) {
    std::vector<std::pair<std::uint32_t, std::string>> tracks;
    std::size_t at = 0;
    // The bound is inclusive because find and substr accept a position equal to the size; the last
    // line sets at to size + 1, which ends the loop.
    while (at <= description.size()) {
        const auto end = std::min(description.find('\n', at), description.size());
        const std::string_view line = base::text::trim(std::string_view(description).substr(at, end - at));
        at = end + 1;
        if (!line.starts_with("zTRK")) continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        // The prefix holds no '=', so equals is at least 4 and the length cannot wrap.
        // "zTRK2=Boom" gives 2 and "Boom"; a line whose number does not parse is skipped.
        const auto number = exiftool::parse_u32(line.substr(4, equals - 4));
        if (number) tracks.emplace_back(*number, std::string(base::text::trim(line.substr(equals + 1))));
    }
    // Stable, so that two names given for the same track number stay in the order of their lines.
    std::ranges::stable_sort(tracks, {}, &std::pair<std::uint32_t, std::string>::first);
    std::vector<std::string> names;
    for (auto& [number, name] : tracks) names.push_back(std::move(name));
    return names;
}

std::optional<std::string> shutter_angle_of(const json& tags) {
    auto angle = first_text(tags, {"Blackmagic-designCameraShutterAngle", "ZcamCameraShutterAngle"});
    // A value with a slash, such as "1/50", gets no degree sign, nor does one that already ends
    // with it; "180" has the sign appended.
    if (angle && angle->find('/') == std::string::npos && !angle->ends_with("\u00B0")) *angle += "\u00B0";
    return angle;
}

// Runs after apply_tags has set the common fields and treats them in two ways: ISO and lens only
// fill a gap, while a make found here replaces the earlier one. The clip fields proper are set or
// cleared either way, so a value from an earlier load does not linger.
void apply_clip_tags(MediaItem& item, const json& tags) {
    item.duration = positive(tags, "Duration");
    if (!item.iso) {
        const auto iso = exiftool::json_map_get(tags, "Blackmagic-designCameraIso");
        const auto zcam = exiftool::json_map_get(tags, "ZcamCameraIso");
        if (iso || zcam) item.iso = clamp_u32(iso ? *iso : *zcam);
    }
    // These keys override the model from the common tags; AppleProappsImageTIFFModel is looked at
    // only when neither they nor the common tags gave one.
    if (auto model = first_text(tags,
                                {"CameraType", "Blackmagic-designCameraCameraType", "CameraModel", "DeviceModelName"}))
        item.model = std::move(model);
    else if (!item.model)
        item.model = exiftool::json_map_get_string(tags, "AppleProappsImageTIFFModel");
    if (auto make = first_text(tags, {"Manufacturer", "AppleProappsManufacturer", "CameraMaker", "DeviceManufacturer"}))
        item.make = std::move(make);
    if (!item.lens_model) item.lens_model = first_text(tags, {"LensType", "Blackmagic-designCameraLensType"});
    item.shutter_angle = shutter_angle_of(tags);
    item.scene = first_text(tags, {"Scene", "AppleProappsScene", "BwfxmlScene"});
    item.take = first_text(tags, {"Take", "AppleProappsShot", "BwfxmlTake"});
    item.start_timecode = clock::start_timecode_from_tags(tags);
    item.camera_label = first_text(tags, {"CameraNumber", "AppleProappsCameraName"});
    item.originator_reference = exiftool::json_map_get_string(tags, "OriginatorReference");
    item.reel = first_text(tags, {"ReelName", "AppleProappsReel", "BwfxmlTape"});
    item.production = first_text(tags, {"ProductionName", "BwfxmlProject"});
    item.note = exiftool::json_map_get_string(tags, "BwfxmlNote");
    item.frame_rate = positive(tags, "VideoFrameRate");
    if (const auto rate = sample_rate_of(tags))
        item.sample_rate = clamp_u32(*rate);
    else
        item.sample_rate.reset();
    item.channels = number_u32(tags, "NumChannels");
    // Encoding is compared as an optional, so a file without it counts as not floating point;
    // without BitsPerSample the depth is cleared whatever Encoding says.
    if (const auto bits = number_u32(tags, "BitsPerSample"))
        item.bit_depth = BitDepth{*bits, exiftool::json_map_get(tags, "Encoding") == 3.0};
    else
        item.bit_depth.reset();
    item.resolution = width_and_height(tags);
    const auto description = exiftool::json_map_get_string(tags, "Description");
    item.track_names = description ? track_names_of(*description) : std::vector<std::string>{};
    item.white_balance.reset();
    item.clip_info_loaded = false;
}

}  // namespace

// Assigns absent values too, so applying tags again clears what the new ones lack. Color label,
// slate fields and good_take are left alone; they come from apply_sidecar_tags.
void apply_tags(MediaItem& item, const json& tags) {
    const bool photo = item.kind == base::MediaKind::Raw || item.kind == base::MediaKind::Jpeg;
    item.capture_time = clock::parse_capture_datetime(item.kind, tags);
    item.circled = flag_of(tags, "BwfxmlCircled");
    item.make = exiftool::json_map_get_string(tags, "Make");
    item.model = first_text(tags, {"Model", "Originator"});
    item.image_size = size_text(tags, "ImageSize");
    item.serial = exiftool::json_map_get_string(tags, "SerialNumber");
    if (!item.serial) {
        if (const auto internal = exiftool::json_map_get_string(tags, "InternalSerialNumber"))
            item.serial = serial_from_internal(*internal);
    }
    item.software = exiftool::json_map_get_string(tags, "Software");
    item.lens_make = exiftool::json_map_get_string(tags, "LensMake");
    item.lens_model = exiftool::json_map_get_string(tags, "LensModel");
    // Only photos fall back to Lens here; clips have their own lens tags in apply_clip_tags, which
    // looks at them only while lens_model is empty.
    if (!item.lens_model && photo) {
        if (const auto lens = exiftool::json_map_get_string(tags, "Lens")) item.lens_model = lens_from_numbers(*lens);
    }
    const auto number_f32 = [&](std::string_view key) -> std::optional<float> {
        if (const auto value = exiftool::json_map_get(tags, key)) return static_cast<float>(*value);
        return std::nullopt;
    };
    item.focal_length = number_f32("FocalLength");
    item.f_number = number_f32("FNumber");
    item.iso = number_u32(tags, "ISO");
    item.exposure_time = exiftool::json_map_get(tags, "ExposureTime");
    const auto latitude = exiftool::json_map_get(tags, "GPSLatitude");
    const auto longitude = exiftool::json_map_get(tags, "GPSLongitude");
    item.gps = latitude && longitude ? std::optional(GpsPosition{*latitude, *longitude}) : std::nullopt;
    item.preview_size = size_text(tags, "PreviewImageSize");
    if (!item.preview_size) item.preview_size = width_and_height(tags);
    // The same rules as a thumbnail made before the metadata reads the file by.
    const media::PictureFacts facts = media::picture_facts_of_tags(tags);
    item.orientation = facts.orientation;
    item.color_space = facts.color_hint;
    item.preview_location = facts.preview_location;
    const auto rating = exiftool::json_map_get(tags, "Rating");
    item.rating = rating ? static_cast<std::uint8_t>(clamp_to(*rating, 5)) : 0;
    // Comes last because the clip step looks at iso, model and lens_model as set above to decide
    // what to fill.
    if (!photo) apply_clip_tags(item, tags);
}

// Rating, label and orientation change only when the sidecar has them; otherwise the values
// already in the item remain. Scene, take and good_take are assigned either way, so one the
// sidecar lacks is cleared.
void apply_sidecar_tags(MediaItem& item, const json& tags) {
    if (const auto rating = exiftool::json_map_get(tags, "Rating"))
        item.rating = static_cast<std::uint8_t>(clamp_to(*rating, 5));
    if (const auto label = exiftool::json_map_get_string(tags, "Label"))
        item.color_label = base::color_label_of(*label);
    if (const auto orientation = exiftool::json_map_get(tags, "Orientation"))
        item.orientation = media::orientation_code(*orientation);
    item.slate_scene = exiftool::json_map_get_string(tags, "Scene");
    item.slate_take = exiftool::json_map_get_string(tags, "TakeNumber");
    // Three outcomes are kept apart: no Good tag leaves the mark empty, a true one sets it, and a
    // tag with another value gives false.
    const auto good = tags.find("Good");
    if (good == tags.end())
        item.good_take.reset();
    else
        item.good_take = flag_of(tags, "Good");
}

}  // namespace reelwarden::project
