/*
 * Checks the rows of the information panel for photos, video clips and sound recordings. info_rows
 * picks the groups by media kind and fills a row without a value with a dash, so the panel keeps
 * its layout from item to item. The tests build an item with item_of, change a few fields, and
 * compare whole groups or look up one row with value_of.
 */
#include "project/info_rows.h"

#include <gtest/gtest.h>

#include <functional>

namespace reelwarden::project {
namespace {

// The en dash that info_rows shows for a missing value.
const std::string dash = "\u2013";

// Starts from an item that has only a file and its name; change runs last, so it can also clear
// what was set here, such as stem_number.
MediaItem item_of(
    base::MediaKind kind, const std::function<void(MediaItem&)>& change = [](MediaItem&) {}) {
    MediaItem item;
    item.kind = kind;
    item.files = {"/f/DSC_0042.NEF"};
    item.stem = "DSC_0042";
    item.stem_number = 42;
    change(item);
    return item;
}

// Returns the first row with this label in group order. A missing row gives "(no row)", which
// cannot be mistaken for a row that holds a dash.
std::string value_of(const std::vector<InfoGroup>& groups, std::string_view label) {
    for (const InfoGroup& group : groups)
        for (const InfoRow& row : group.rows)
            if (row.label == label) return row.value;
    return "(no row)";
}

TEST(InfoRows, PhotoWithoutMetadataKeepsEveryRow) {
    // Frame # comes from the file name's number and not from metadata, so it is filled even here.
    // There is no "Lens make" row: unlike the others, it appears only when it has a value.
    const std::vector<InfoGroup> expected = {
        {"Capture", {{"Date", dash}, {"Time", dash}}},
        {"Camera", {{"Make", dash}, {"Model", dash}, {"Serial #", dash}, {"Firmware", dash}, {"Frame #", "42"}}},
        {"Lens", {{"Lens model", dash}, {"Lens (mm)", dash}}},
        {"Exposure", {{"ISO", dash}, {"Aperture", dash}, {"Shutter", dash}}},
        {"File", {{"Dimensions", dash}, {"Colour space", dash}}},
    };
    EXPECT_EQ(info_rows(item_of(base::MediaKind::Jpeg)), expected);
}

TEST(InfoRows, PhotoValues) {
    struct Case {
        const char* label;
        std::function<void(MediaItem&)> set;
        std::string value;
    };
    // Names in capitals are tidied and mixed case such as GoPro is kept. Sony model codes are
    // rewritten only if a digit follows the prefix, so ILCE-QX1 stays; a final M with a number
    // becomes "Mk.", so 7M3 gives "7 Mk.3" while 7M and 7RM4A keep their letters.
    const Case cases[] = {
        {"Make", [](MediaItem& i) { i.make = "OLYMPUS  IMAGING CORP."; }, "Olympus Imaging Corp."},
        {"Make", [](MediaItem& i) { i.make = "   "; }, dash},
        {"Make", [](MediaItem& i) { i.make = "GoPro"; }, "GoPro"},
        {"Model", [](MediaItem& i) { i.model = "ILCE-7M3"; }, "Alpha 7 Mk.3"},
        {"Model", [](MediaItem& i) { i.model = "ILCE-7SM3"; }, "Alpha 7S Mk.3"},
        {"Model", [](MediaItem& i) { i.model = "ILCA-99M2"; }, "Alpha 99 Mk.2"},
        {"Model", [](MediaItem& i) { i.model = "ILCE-7M"; }, "Alpha 7M"},
        {"Model", [](MediaItem& i) { i.model = "ILCE-6400"; }, "Alpha 6400"},
        {"Model", [](MediaItem& i) { i.model = "ILCE-7RM4A"; }, "Alpha 7RM4A"},
        {"Model", [](MediaItem& i) { i.model = "ILCE-QX1"; }, "ILCE-QX1"},
        {"Model", [](MediaItem& i) { i.model = "ILCE-"; }, "ILCE-"},
        {"Model", [](MediaItem& i) { i.model = "  Canon EOS R5 "; }, "Canon EOS R5"},
        {"Lens make", [](MediaItem& i) { i.lens_make = "SIGMA"; }, "Sigma"},
        {"Frame #", [](MediaItem& i) { i.stem_number.reset(); }, dash},
        {"Dimensions",
         [](MediaItem& i) {
             i.preview_size = PixelSize{1616, 1080};
         },
         "1616 \u00D7 1080"},
        {"Dimensions",
         [](MediaItem& i) {
             i.preview_size = PixelSize{1616, 1080};
             // The image's own size wins; the preview's size is shown only while this one is
             // unknown, as in the case before.
             i.image_size = PixelSize{6000, 4000};
         },
         "6000 \u00D7 4000"},
        {"Colour space", [](MediaItem& i) { i.color_space = color::BuiltinProfile::Srgb; }, "sRGB IEC61966-2.1"},
        {"Colour space", [](MediaItem& i) { i.color_space = color::BuiltinProfile::AdobeRgb; }, "Adobe RGB (1998)"},
        {"Shutter", [](MediaItem& i) { i.exposure_time = 0.004; }, "1/250"},
        {"Date", [](MediaItem& i) { i.capture_time = platform::LocalDateTime{2026, 11, 20, 16, 23, 48}; },
         "20-11-2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(value_of(info_rows(item_of(base::MediaKind::Raw, c.set)), c.label), c.value);
    }
}

TEST(InfoRows, VideoClip) {
    // A clip shows its model as stored, spaces included, where a photo's is trimmed. 61 seconds
    // become 00:01:01, and 23.976 is rounded to two decimals.
    const MediaItem clip = item_of(base::MediaKind::Video, [](MediaItem& i) {
        i.stem = "A001_C003";
        i.resolution = PixelSize{3840, 2160};
        i.frame_rate = 23.976;
        i.white_balance = WhiteBalance{5600, 0};
        i.model = " FX6 ";
        i.capture_time = platform::LocalDateTime{2026, 1, 2, 3, 4, 5};
        i.duration = 61;
    });
    const std::vector<InfoGroup> expected = {
        {"Clip",
         {{"Clip name", "A001_C003"},
          {"Recording date", "02-01-2026 03:04:05"},
          {"Start timecode", dash},
          {"Duration", "00:01:01"}}},
        {"Camera", {{"Camera", " FX6 "}, {"Camera ID", dash}, {"Lens", dash}}},
        {"Image",
         {{"Resolution", "3840 \u00D7 2160"},
          {"Frame rate", "23.98 fps"},
          {"ISO", dash},
          {"Shutter angle", dash},
          {"White balance", "5600 K"},
          {"Tint", "+0"}}},
    };
    EXPECT_EQ(info_rows(clip), expected);
    MediaItem tinted = clip;
    // Tint is written with its sign, so 0 reads "+0" and -3 reads "-3".
    tinted.white_balance = WhiteBalance{3200, -3};
    EXPECT_EQ(value_of(info_rows(tinted), "Tint"), "-3");
    tinted.white_balance.reset();
    EXPECT_EQ(value_of(info_rows(tinted), "White balance"), dash);
}

TEST(InfoRows, AudioTracks) {
    struct Case {
        const char* name;
        std::optional<std::uint32_t> channels;
        std::vector<std::string> names;
        std::vector<InfoRow> rows;
    };
    // The channel count decides the number of rows when it is known: spare names are dropped and
    // channels without a name get "Track" and their number. Without a count, each name makes a
    // row.
    const Case cases[] = {
        {"named and unnamed", 2, {"MixL", ""}, {{"1", "MixL"}, {"2", "Track 2"}}},
        {"more names than channels", 1, {"A", "B"}, {{"1", "A"}}},
        {"names without channel count", std::nullopt, {"A", "B", "C"}, {{"1", "A"}, {"2", "B"}, {"3", "C"}}},
        {"nothing", std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto groups = info_rows(item_of(base::MediaKind::Audio, [&](MediaItem& i) {
            i.channels = c.channels;
            i.track_names = c.names;
        }));
        // The Tracks group is present even with no rows, so its index is 2 in each case.
        ASSERT_EQ(groups.size(), 3u);
        EXPECT_EQ(groups[2], (InfoGroup{"Tracks", c.rows}));
    }
    const auto many = info_rows(item_of(base::MediaKind::Audio, [](MediaItem& i) { i.channels = 40; }));
    // At most 32 tracks are listed, so 40 channels end with row 32.
    ASSERT_EQ(many[2].rows.size(), 32u);
    EXPECT_EQ(many[2].rows.back(), (InfoRow{"32", "Track 32"}));
    const auto recording = info_rows(item_of(base::MediaKind::Audio, [](MediaItem& i) {
        i.model = "F6";
        i.sample_rate = 48000;
        i.bit_depth = BitDepth{32, true};
        // Zero channels is a known value and reads "0"; the dash is kept for a count that is
        // missing.
        i.channels = 0;
    }));
    EXPECT_EQ(recording[0], (InfoGroup{"Recording",
                                       {{"Originator", "F6"},
                                        {"Orig. reference", dash},
                                        {"Origination", dash},
                                        {"Start timecode", dash},
                                        {"Duration", dash}}}));
    EXPECT_EQ(recording[1],
              (InfoGroup{"Format", {{"Sample rate", "48 kHz"}, {"Bit depth", "32-bit float"}, {"Channels", "0"}}}));
}

TEST(InfoRows, TidyCapitals) {
    struct Case {
        std::string_view in, out;
    };
    // Only text without lower-case letters is changed: the ß in "LEICA ß" is lower case, so the
    // whole text stays. Letters beyond ASCII count as word starts, so "ÉCLAIR" becomes "Éclair"
    // and not "ÉClair". Double spaces shrink to one.
    for (const Case& c : {Case{"SONY", "Sony"}, Case{"NIKON CORPORATION", "Nikon Corporation"},
                          Case{" Canon ", "Canon"}, Case{"OLYMPUS  IMAGING CORP.", "Olympus Imaging Corp."},
                          Case{"ÉCLAIR ÖL", "Éclair Öl"}, Case{"LEICA ß", "LEICA ß"}, Case{"", ""}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(tidy_capitals(c.in), c.out);
    }
}

}  // namespace
}  // namespace reelwarden::project
