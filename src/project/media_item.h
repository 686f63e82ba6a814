#pragma once
// One media item of a contact sheet: a group of related files of a folder (a raw photo with its JPEG
// twin, the chapters of one recording, the tracks of one take, a clip with its camera sidecar files).
#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/media_kind.h"
#include "media/preview.h"
#include "platform/local_date_time.h"

namespace reelwarden::project {

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct GpsPosition {
    double latitude = 0;  // decimal degrees
    double longitude = 0;
    bool operator==(const GpsPosition&) const = default;
};

struct BitDepth {
    std::uint32_t bits = 0;
    bool floating_point = false;
    bool operator==(const BitDepth&) const = default;
};

struct WhiteBalance {
    std::uint32_t kelvin = 0;
    std::int32_t tint = 0;
    bool operator==(const WhiteBalance&) const = default;
};

// A plain value, moved from the folder-loading task to the browser. Who changes a field later:
//
// | field                   | default                                               | changed by                 |
// |-------------------------|-------------------------------------------------------|----------------------------|
// | folder                  | the group's folder                                    | listing                    |
// | files                   | every file of the group, representative first         | listing                    |
// | stem                    | the representative's name without extension, escaped  | listing                    |
// | stem_number             | the number that ends the stem ("Frame #")             | listing                    |
// | kind                    | the representative's kind                             | listing                    |
// | size                    | the listed sizes of all files added up                | listing                    |
// | sidecar                 | the representative's path with extension "xmp"        | listing (matching ".xmp")  |
// | selected                | false                                                 | browser                    |
// | color_label             | 0 none, 1 red, 2 yellow, 3 green, 4 blue, 5 purple    | metadata load, browser     |
// | rating                  | 0 (0 to 5)                                            | metadata load, browser     |
// | orientation             | 1 (EXIF 1 to 8)                                       | metadata load              |
// | capture_time ... good_take | absent (circled false)                             | metadata load, every kind  |
// | duration ... track_names   | absent or empty                                    | metadata load, clips only  |
// | white_balance, clip_info_loaded | absent, false (reset by the metadata load)    | browser's clip information |
struct MediaItem {
    // Identity and files.
    std::filesystem::path folder;
    std::vector<std::filesystem::path> files;  // camera sidecar files included, ".xmp" files never
    std::string stem;
    std::optional<std::uint32_t> stem_number;
    base::MediaKind kind = base::MediaKind::Raw;
    std::uint64_t size = 0;  // bytes of every file of the item
    std::filesystem::path sidecar;

    // Browser state.
    bool selected = false;
    std::uint8_t color_label = 0;
    std::uint8_t rating = 0;
    std::uint8_t orientation = 1;

    // Photo and camera metadata.
    std::optional<platform::LocalDateTime> capture_time;
    std::optional<double> exposure_time;  // seconds
    std::optional<float> f_number;
    std::optional<float> focal_length;  // millimetres
    std::optional<std::uint32_t> iso;
    std::optional<std::string> make;
    std::optional<std::string> model;  // for a recording: the recorder named in the file
    std::optional<std::string> serial;
    std::optional<std::string> software;
    std::optional<std::string> lens_make;
    std::optional<std::string> lens_model;
    std::optional<GpsPosition> gps;
    std::optional<PixelSize> preview_size;  // of the embedded preview, else of the image
    std::optional<PixelSize> image_size;
    std::optional<color::BuiltinProfile> color_space;
    std::optional<media::PreviewLocation> preview_location;  // of the largest embedded JPEG
    bool circled = false;                                    // recorded in the file itself
    std::optional<std::string> slate_scene;                  // from the XMP sidecar
    std::optional<std::string> slate_take;
    std::optional<bool> good_take;

    // Clip metadata (video and audio only).
    std::optional<double> duration;  // seconds, all chapters of a recording
    std::optional<double> frame_rate;
    std::optional<PixelSize> resolution;
    std::optional<std::string> shutter_angle;  // with its unit
    std::optional<std::string> start_timecode;
    std::optional<std::string> scene;
    std::optional<std::string> take;
    std::optional<std::string> reel;
    std::optional<std::string> camera_label;  // shown as "Camera ID"
    std::optional<std::string> production;
    std::optional<std::string> note;
    std::optional<std::string> originator_reference;
    std::optional<std::uint32_t> sample_rate;  // Hz
    std::optional<std::uint32_t> channels;
    std::optional<BitDepth> bit_depth;
    std::vector<std::string> track_names;  // in track order
    std::optional<WhiteBalance> white_balance;
    bool clip_info_loaded = false;

    bool operator==(const MediaItem&) const = default;
};

// One file of the folder listing, with its size as the listing reported it.
struct ListedFile {
    std::filesystem::path path;
    std::uint64_t size = 0;
    bool operator==(const ListedFile&) const = default;
};

// Files of one group share folder, key (name_key of a name's bytes) and category (0 photo, 1 video or camera
// sidecar, 2 audio). Groups are ordered by folder (component by component), key bytes, category.
struct GroupKey {
    std::filesystem::path folder;
    std::string key;
    std::uint8_t category = 0;
    std::strong_ordering operator<=>(const GroupKey& other) const;
    bool operator==(const GroupKey& other) const { return (*this <=> other) == 0; }
};

using FileGroups = std::map<GroupKey, std::vector<ListedFile>>;

// Takes groups from the front until one gives an item; none when the groups are used up. A group
// whose representative file is no media file (camera sidecar files alone) is dropped.
std::optional<MediaItem> next_grouped_item(FileGroups& groups);

// The name up to its last dot, as text (escaped, base/escaped_name.h); the whole name for a dot-file, "..",
// or a name without a dot.
std::string file_stem_text(const std::filesystem::path& path);
// The same as the name's own bytes.
std::string file_stem_bytes(const std::filesystem::path& path);

// Names' bytes as a key that ignores case: the escaped form (base/escaped_name.h) lower-cased, so that two
// names that are not UTF-8 ("IMG\xE8", "IMG\xE9") never share a key as their text with U+FFFD would.
std::string name_key(std::string_view bytes);

// The number at the end of a stem: "IMG_1234_1" gives 1234, "A001_11201624_C003" 3, "IMG_" none;
// none when it does not fit in 32 bits.
std::optional<std::uint32_t> stem_number_of(std::string_view stem);

// The representative file's name as it is shown (escaped, base/escaped_name.h): two files never read
// alike; empty when it has none.
std::string file_name_string(const MediaItem& item);

// An item whose metadata was loaded while the browser already showed it: `loaded` as the load made it
// from `listed`, keeping what the browser changed in `shown` since (selection, label, rating, rotation,
// slate fields). Clip information read meanwhile is reset, as every load does: it is read again.
MediaItem with_loaded_metadata(const MediaItem& shown, const MediaItem& listed, MediaItem loaded);

}  // namespace reelwarden::project
