/*
 * Chooses the metadata fields and thumbnail tokens offered for a photo, video or audio item. Video
 * and audio start with a production group built from a slate table, and the IPTC groups follow for
 * all media. Tokens are picked by a key list for the medium and looked up in one shared table. The
 * tables are tied together by key text or by position, so a change to one may need a matching
 * change in another.
 */
#include "xmp/field_groups.h"

#include <array>
#include <span>

namespace reelwarden::xmp {
namespace {

// The views point at string literals, which last for the whole run; the rows handed out copy them
// into strings.
struct Token {
    std::string_view key, label, description;
};

// One entry serves several media: "iso" is listed for photo and video but described once here. The
// order of this table does not reach the caller, since the key lists below set it.
constexpr std::array<Token, 21> thumbnail_tokens{{
    {"filename", "Filename", "File name with extension (_DSC9011.ARW)"},
    {"stem", "Name without extension", "File name without extension"},
    {"ext", "Extension", "Extension(s) (ARW or ARW+JPG)"},
    {"date", "Capture date", "Capture date (20-11-2026)"},
    {"time", "Capture time", "Capture time (16:23:48)"},
    {"lens", "Focal length", "Focal length in mm (33)"},
    {"aperture", "Aperture", "Aperture (8, 7.1)"},
    {"iso", "ISO", "ISO (4000)"},
    {"shutter", "Shutter speed", "Shutter speed (1/50)"},
    {"model", "Camera model", "Camera model (ILCE-7M3)"},
    {"scene", "Scene", "Video, audio: slate scene (12A)"},
    {"take", "Take", "Video, audio: slate take (3)"},
    {"tc_start", "Start timecode", "Video, audio: start timecode (16:24:08:12)"},
    {"res", "Resolution", "Video: resolution (6K, 4K, HD)"},
    {"fps", "Frame rate", "Video: frame rate (24, 23.98)"},
    {"shutter_angle", "Shutter angle", "Video: shutter angle (180\u00B0) or speed (1/50)"},
    {"sample_rate", "Sample rate", "Audio: sample rate (48 kHz)"},
    {"bit_depth", "Bit depth", "Audio: bit depth (32-bit float)"},
    {"channels", "Channels", "Audio: number of channels (6)"},
    {"duration", "Duration", "Video, audio: length (00:01:12)"},
    {"circled", "Circled", "Audio: Circled when marked good, else nothing"},
}};

// The order of keys here is the order of the rows returned. The length is written out, so it must
// change with the list: a key too many does not compile, and one too few leaves an empty key at
// the end, which matches no token.
constexpr std::array<std::string_view, 10> photo_tokens{"filename", "stem",     "ext", "date",    "time",
                                                        "lens",     "aperture", "iso", "shutter", "model"};
constexpr std::array<std::string_view, 14> video_tokens{"filename", "stem",  "ext",           "date",     "time",
                                                        "model",    "scene", "take",          "tc_start", "res",
                                                        "fps",      "iso",   "shutter_angle", "duration"};
constexpr std::array<std::string_view, 13> audio_tokens{"filename", "stem",     "ext",      "date",        "time",
                                                        "scene",    "take",     "tc_start", "sample_rate", "bit_depth",
                                                        "channels", "duration", "circled"};

// What a production group changes in a catalogue field: its pairing, and its label if one is
// given.
struct SlateEntry {
    std::string_view key;
    bool pair_with_next = false;
    std::string_view label = {};  // empty: the catalogue's label
};
// Pairing depends on position: slate_scene is paired with the slate_shot after it and slate_take
// with reel, so moving an entry changes its partner.
constexpr std::array<SlateEntry, 6> video_slate{
    {{"slate_scene", true}, {"slate_shot"}, {"slate_take", true}, {"reel"}, {"camera_label"}, {"note"}}};
// The reel field is labelled "Tape" for audio but keeps its key, so its value stays under "reel"
// as for video.
constexpr std::array<SlateEntry, 6> audio_slate{
    {{"production"}, {"slate_scene", true}, {"slate_take"}, {"reel", false, "Tape"}, {"good_take"}, {"note"}}};

// Matched by index with the groups of iptc_field_groups, as are the labels below. The catalogue
// must therefore have no more than five groups, in this order; a group added or moved there needs
// the same change in both arrays.
constexpr std::array<std::string_view, 5> group_keys{"content", "preferences", "location", "creator", "copyright"};
constexpr std::array<std::string_view, 5> clip_group_labels{"Content", "Preferences", "Location", "Creator/Contact",
                                                            "Copyright"};

FieldGroup production_group(std::span<const SlateEntry> entries) {
    FieldGroup group{"production", "Production", "from file \u00B7 saved to sidecar", {}};
    for (const SlateEntry& entry : entries) {
        // Copies the catalogue's field, so the changes below stay within this group. The entry's
        // key must exist in the catalogue, because the result is dereferenced directly.
        MetadataField field = *metadata_field_by_key(entry.key);
        // Set even when false, so the catalogue's own pairing has no effect in this group.
        field.pair_with_next = entry.pair_with_next;
        if (!entry.label.empty()) field.label = entry.label;
        group.fields.push_back(field);
    }
    return group;
}

}  // namespace

std::vector<FieldGroup> metadata_fields_for_kind(base::MediaType media) {
    std::vector<FieldGroup> groups;
    if (media == base::MediaType::Video) groups.push_back(production_group(video_slate));
    if (media == base::MediaType::Audio) groups.push_back(production_group(audio_slate));
    const auto iptc = iptc_field_groups();
    for (std::size_t i = 0; i < iptc.size(); ++i) {
        // Photos take the catalogue's group labels; video and audio take the clip labels at the
        // same index.
        const std::string_view label = media == base::MediaType::Photo ? iptc[i].label : clip_group_labels[i];
        groups.push_back({std::string(group_keys[i]), std::string(label), "",
                          std::vector<MetadataField>(iptc[i].fields.begin(), iptc[i].fields.end())});
    }
    return groups;
}

std::vector<ThumbnailTokenRow> thumbnail_token_rows(base::MediaType media) {
    // Photo is the starting choice, replaced for video or audio, so the span refers to one of the
    // three constant lists and copies nothing.
    std::span<const std::string_view> keys = photo_tokens;
    if (media == base::MediaType::Video) keys = video_tokens;
    if (media == base::MediaType::Audio) keys = audio_tokens;
    std::vector<ThumbnailTokenRow> rows;
    // Token keys are unique, so each listed key yields one row: 10 for a photo, 14 for video, 13
    // for audio. The row is filled as description, label, key, the reverse of the order in Token.
    for (const std::string_view key : keys)
        for (const Token& token : thumbnail_tokens)
            if (token.key == key)
                rows.push_back({std::string(token.description), std::string(token.label), std::string(key)});
    return rows;
}

}  // namespace reelwarden::xmp
