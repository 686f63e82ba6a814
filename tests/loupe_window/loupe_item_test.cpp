/*
 * Covers what the loupe derives from a browser item and which positions of its strip are held. An
 * item yields audio tracks, a format label and the answer whether its BRAW settings must still be
 * read; apply_clip_info fills those in and sets clip_info_loaded, which ends that need. The strip
 * functions clamp reported positions and widen them to a window inside the list.
 */
#include "loupe_window/loupe_item.h"
#include "loupe_window/loupe_strip.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "browser_window/sheet_item.h"

namespace reelwarden::loupe_window {
namespace {

// The number of tracks is the larger of names and channels, and 1 when neither is given: {"Boom",
// "", "Lav"} with 2 channels gives three. A missing or empty name becomes "Track" and its position
// from 1.
TEST(LoupeItem, AudioTracksFromNamesAndChannels) {
    struct Case {
        std::vector<std::string> names;
        std::optional<std::uint32_t> channels;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{}, 2, {"Track 1", "Track 2"}},
        {{"Boom", "", "Lav"}, 2, {"Boom", "Track 2", "Lav"}},
        {{}, std::nullopt, {"Track 1"}},
        {{"Mix"}, 0, {"Mix"}},
        {{"Boom"}, 3, {"Boom", "Track 2", "Track 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.size());
        auto recording = browser_window::item("take.wav", base::MediaKind::Audio);
        recording.track_names = c.names;
        recording.channels = c.channels;
        const loupe_window::LoupeAudio audio = loupe_audio_tracks(recording);
        EXPECT_EQ(audio.names, c.expected);
        EXPECT_EQ(audio.shown, std::vector<bool>(c.expected.size(), true));
        EXPECT_EQ(audio.muted, std::vector<bool>(c.expected.size(), false));
        EXPECT_EQ(audio.solo, std::vector<bool>(c.expected.size(), false));
        EXPECT_FALSE(audio.peaks);
        EXPECT_EQ(audio.window_start, 0);
    }
}

TEST(LoupeItem, AudioFormatLine) {
    struct Case {
        std::optional<std::uint32_t> rate;
        std::optional<project::BitDepth> depth;
        std::string expected;
    };
    // The rate keeps just the decimals it needs, and the dot appears only between two known parts.
    const Case cases[] = {
        {48000, project::BitDepth{24, false}, "48 kHz \u00B7 24"},
        {44100, project::BitDepth{32, true}, "44.1 kHz \u00B7 32f"},
        {44056, std::nullopt, "44.056 kHz"},
        {std::nullopt, project::BitDepth{16, false}, "16"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        auto recording = browser_window::item("take.wav", base::MediaKind::Audio);
        recording.sample_rate = c.rate;
        recording.bit_depth = c.depth;
        EXPECT_EQ(audio_format_line(recording), c.expected);
        EXPECT_EQ(loupe_audio_tracks(recording).label, c.expected);
    }
}

TEST(LoupeItem, OnlyBrawClipsNotReadYetNeedTheirSettings) {
    struct Case {
        const char* name;
        bool needs;
    };
    // Upper and lower case both match, but BRAW must be the extension of a named file: ".braw"
    // alone and "CLIP.BRAW.BAK" do not count.
    for (const Case& c : {Case{"CLIP.BRAW", true}, Case{"clip.Braw", true}, Case{".braw", false},
                          Case{"CLIP.BRAW.BAK", false}, Case{"clip.mov", false}}) {
        SCOPED_TRACE(c.name);
        auto clip = browser_window::item(c.name, base::MediaKind::Video);
        EXPECT_EQ(needs_clip_info(clip), c.needs);
        clip.clip_info_loaded = true;
        EXPECT_FALSE(needs_clip_info(clip));
    }
}

TEST(LoupeItem, ClipSettingsFillOnlyWhatIsMissing) {
    struct Case {
        std::optional<std::string> aperture, focal_length;
        std::optional<float> f_number, millimetres;
    };
    // Repeated marks are stripped before the number is read: "fF4" gives 4 and "50mmmm" gives 50.
    // What is left must be a number, so "f/4" and "wide" leave their fields empty.
    const Case cases[] = {
        {"F2.8", "35mm", 2.8f, 35.0f},
        {"fF4", "50mmmm", 4.0f, 50.0f},
        {"f/4", "wide", std::nullopt, std::nullopt},
        {"", "mm", std::nullopt, std::nullopt},
        {std::nullopt, "24 mm", std::nullopt, 24.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aperture.value_or("(none)"));
        auto clip = browser_window::item("A001.braw", base::MediaKind::Video);
        media::BrawClipInfo info;
        info.aperture = c.aperture;
        info.focal_length = c.focal_length;
        apply_clip_info(clip, info);
        EXPECT_EQ(clip.f_number, c.f_number);
        EXPECT_EQ(clip.focal_length, c.millimetres);
        // Set even when nothing could be read, otherwise needs_clip_info would ask for the same
        // clip again.
        EXPECT_TRUE(clip.clip_info_loaded);
    }

    const media::BrawClipInfo info{"180\u00B0", "F5.6", "85mm", 800, std::pair{5600, -3}};
    auto blank = browser_window::item("A001.braw", base::MediaKind::Video);
    apply_clip_info(blank, info);
    EXPECT_EQ(blank.iso, 800u);
    EXPECT_EQ(blank.shutter_angle, "180\u00B0");
    EXPECT_EQ(blank.white_balance, (project::WhiteBalance{5600, -3}));

    auto known = browser_window::item("A001.braw", base::MediaKind::Video);
    known.iso = 400;
    known.f_number = 2.0f;
    known.focal_length = 24.0f;
    known.shutter_angle = "1/50";
    known.white_balance = project::WhiteBalance{3200, 0};
    const auto before = known;
    apply_clip_info(known, info);
    // apply_clip_info sets this flag on a fully known item too; clearing it lets the comparison
    // check the other fields.
    known.clip_info_loaded = false;
    EXPECT_EQ(known, before) << "what the item has already stays";
}

TEST(LoupeStrip, TheWindowHoldsEightPositionsOnEachSideOfTheOnesShown) {
    struct Case {
        std::size_t first, last, count;
        browser_window::PositionRange window;
    };
    // The window is half open: 20 to 25 gives 20 - 8 = 12 and 25 + 1 + 8 = 34. Both ends are cut
    // to the count, so 40 to 45 in a list of 30 becomes {30, 30}.
    const Case cases[] = {
        {0, 3, 100, {0, 12}}, {20, 25, 100, {12, 34}}, {0, 3, 5, {0, 5}}, {95, 99, 100, {87, 100}},
        {0, 0, 0, {0, 0}},    {40, 45, 30, {30, 30}},  // a report beyond a shorter list holds nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(strip_window(c.first, c.last, c.count), c.window) << c.first << "-" << c.last << " of " << c.count;
}

TEST(LoupeStrip, ReportsAreClampedAndOpeningCentresTheStart) {
    struct Case {
        int first, last;
        std::pair<std::size_t, std::size_t> stored;
    };
    // First is raised to 0, then last to at least first: -3 and -7 give {0, 0}, 4 and 2 give {4,
    // 4}.
    const Case cases[] = {{-3, -7, {0, 0}}, {4, 2, {4, 4}}, {-1, 5, {0, 5}}, {3, 9, {3, 9}}};
    for (const Case& c : cases) EXPECT_EQ(strip_report(c.first, c.last), c.stored) << c.first << "," << c.last;
    // Eight positions on each side, with the lower end stopped at 0. No count is passed, so the
    // upper end can lie beyond a short list; strip_window is where it gets cut.
    EXPECT_EQ(opening_strip_range(3), (std::pair<std::size_t, std::size_t>{0, 11}));
    EXPECT_EQ(opening_strip_range(20), (std::pair<std::size_t, std::size_t>{12, 28}));
    EXPECT_EQ(opening_strip_range(0), (std::pair<std::size_t, std::size_t>{0, 8}));
}

}  // namespace
}  // namespace reelwarden::loupe_window
