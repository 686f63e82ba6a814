/*
 * Pins down the arithmetic behind the loupe's audio view: which tracks sound, where time ticks
 * fall, how peak bytes become a drawn path and how the window follows the playhead. Window start
 * and span are fractions of the clip, from 0 to 1, and a waveform has 601 columns, numbered 0 to
 * 600. Expected values are written out or computed anew here, so a change of rounding in the
 * tested functions shows up.
 */
#include "loupe_window/loupe_audio.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace reelwarden::loupe_window {
namespace {

// A hidden track gets 0 whatever its flags. If a shown track is soloed, the others get 0 and mutes
// no longer matter; otherwise a muted track gets 0 and the rest 1. A missing flag counts as false,
// so three shown tracks with the mute list {true} give {0, 1, 1}.
TEST(TrackGains, SoloWinsOverMuteAndHiddenTracksAreSilent) {
    struct Case {
        const char* name;
        std::vector<bool> shown, muted, solo;
        std::vector<float> gains;
    };
    const std::vector<Case> cases = {
        {"track 1 muted", {true, true}, {false, true}, {false, false}, {1, 0}},
        {"track 0 soloed too", {true, true}, {false, true}, {true, false}, {1, 0}},
        {"track 1 soloed: its mute is ignored", {true, true}, {false, true}, {false, true}, {0, 1}},
        {"a hidden soloed track makes no solo and is silent", {true, false}, {false, false}, {false, true}, {1, 0}},
        {"flag lists shorter than shown", {true, true, true}, {true}, {}, {0, 1, 1}},
        {"no tracks", {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(track_gains(c.shown, c.muted, c.solo), c.gains);
    }
}

TEST(TrackSolo, IsExclusiveAndASecondClickTurnsItOff) {
    std::vector<bool> solo = {false, false, false};
    toggle_solo(solo, 0);
    EXPECT_EQ(solo, (std::vector<bool>{true, false, false}));
    toggle_solo(solo, 1);
    EXPECT_EQ(solo, (std::vector<bool>{false, true, false}));
    toggle_solo(solo, 1);
    EXPECT_EQ(solo, (std::vector<bool>{false, false, false}));
}

TEST(TrackCount, NewTracksAreShownAndNamedSurplusOnesGo) {
    // The old tracks carry mixed flags to show that growing leaves them alone; the added one is
    // shown, neither muted nor soloed, and named by its position from 1.
    LoupeAudio audio{{"Left", "Right"}, "48 kHz", {true, false}, {true, false}, {false, true}, std::nullopt, 0};
    fit_track_count(audio, 3);
    EXPECT_EQ(audio.names, (std::vector<std::string>{"Left", "Right", "Track 3"}));
    EXPECT_EQ(audio.shown, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(audio.muted, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(audio.solo, (std::vector<bool>{false, true, false}));
    fit_track_count(audio, 1);
    EXPECT_EQ(audio.names, std::vector<std::string>{"Left"});
    EXPECT_EQ(audio.shown.size() + audio.muted.size() + audio.solo.size(), 3u);
}

// Labels sit at round clip times, while x is the place inside the window: (time / duration -
// start) / span. For 100 s, span 0.5 and start 0.13, the tick at 20 s lies at (0.2 - 0.13) / 0.5 =
// 0.14.
TEST(WaveformTicks, StepAndLabelsFollowTheVisibleTime) {
    struct Case {
        const char* name;
        double duration, span, start;
        std::vector<std::string> labels;
        std::vector<double> xs;
    };
    const std::vector<Case> cases = {
        {"10 minutes at zoom 1: 10:00 lies beyond 0.95",
         600,
         1,
         0,
         {"0:00", "2:00", "4:00", "6:00", "8:00"},
         {0, 0.2, 0.4, 0.6, 0.8}},
        {"90 minutes at zoom 1: hours from 1:00:00",
         5400,
         1,
         0,
         {"0:00", "15:00", "30:00", "45:00", "1:00:00", "1:15:00"},
         {0, 1 / 6.0, 2 / 6.0, 3 / 6.0, 4 / 6.0, 5 / 6.0}},
        {"50 s seen from 13 s: every 10 s from 20 s",
         100,
         0.5,
         0.13,
         {"0:20", "0:30", "0:40", "0:50", "1:00"},
         {0.14, 0.34, 0.54, 0.74, 0.94}},
        {"unknown duration", 0, 1, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ticks = waveform_ticks(c.duration, c.span, c.start);
        ASSERT_EQ(ticks.size(), c.labels.size());
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i].label, c.labels[i]);
            EXPECT_NEAR(ticks[i].x, c.xs[i], 1e-6);
        }
    }
}

// Four peak bytes over 601 columns: each byte covers 150 columns, the last column the last byte alone.
TEST(WaveformPath, FourBytesGiveTheExactEnvelope) {
    const std::vector<std::uint8_t> peaks = {0, 255, 51, 128};
    const WaveformView view{1, 0, false, 1000};
    std::vector<double> heights;
    for (int c = 0; c <= 600; ++c) {
        // For column 600 the division gives 4, one past the last byte, so it is held at 3. The end
        // is rounded up and kept above first, so max_element gets a non-empty range: column 149
        // reads byte 0, column 150 byte 1.
        const int first = std::min(4 * c / 600, 3);
        const int end = std::clamp((4 * (c + 1) + 599) / 600, first + 1, 4);
        const int loudest = *std::max_element(peaks.begin() + first, peaks.begin() + end);
        // The envelope reaches at most 48 units from the centre line at 50; the floor of 0.4 keeps
        // silence visible as a thin line.
        heights.push_back(std::max(loudest / 255.0 * 48, 0.4));
    }
    std::string expected = "M 0 50";
    // The top edge runs left to right and the bottom edge back, so column 600 appears twice in a
    // row at the turn.
    for (int c = 0; c <= 600; ++c) expected += fmt::format(" L {:.1f} {:.1f}", c / 600.0 * 1000, 50 - heights[c]);
    for (int c = 600; c >= 0; --c) expected += fmt::format(" L {:.1f} {:.1f}", c / 600.0 * 1000, 50 + heights[c]);
    expected += " Z";
    EXPECT_EQ(waveform_path(peaks, view), expected);
    EXPECT_NE(expected.find(" L 250.0 2.0 "), std::string::npos) << "column 150 is the 255 byte";
    EXPECT_NE(expected.find(" L 1000.0 25.9 L 1000.0 74.1 "), std::string::npos) << "the last column, 128";
}

TEST(WaveformPath, ScalesAndSilence) {
    const std::vector<std::uint8_t> silent(4096, 0), loud(4096, 255), tenth(4096, 26);
    for (bool db : {false, true}) {
        SCOPED_TRACE(db);
        for (int c : {0, 300, 600}) EXPECT_DOUBLE_EQ(waveform_peaks(silent, c, {1, 0, db, 1000}).height, 0.4);
        EXPECT_DOUBLE_EQ(waveform_peaks(loud, 17, {1, 0, db, 1000}).height, 48);
    }
    // 26/255 is about −19.8 dB: two thirds of the 60 dB range.
    const double v = 26 / 255.0;
    // (-19.8 + 60) / 60 * 48 is about 32.1, while the linear scale below gives the same byte about
    // 4.9.
    EXPECT_DOUBLE_EQ(waveform_peaks(tenth, 5, {1, 0, true, 1000}).height, (20 * std::log10(v) + 60) / 60 * 48);
    EXPECT_DOUBLE_EQ(waveform_peaks(tenth, 5, {1, 0, false, 1000}).height, v * 48);
    EXPECT_DOUBLE_EQ(waveform_peaks(tenth, 300, {0.25, 0, false, 400}).x, 200);
}

TEST(WaveformPath, AZoomedColumnTakesTheLoudestByteItCovers) {
    std::vector<std::uint8_t> peaks(4096, 10);
    peaks[2049] = 200;  // one narrow peak inside the window from 0.5, a quarter of the clip wide
    const WaveformView view{0.25, 0.5, false, 1000};
    const double x = (2049.0 / 4096 - 0.5) / 0.25;  // where it lies across the window
    // x is 4 / 4096, which makes this column 0. A column spans 1024 / 600, about 1.7 bytes: column
    // 0 reaches bytes 2048 and 2049, while column 3 starts near 2053 and misses the peak.
    const int column = int(x * 600);
    EXPECT_DOUBLE_EQ(waveform_peaks(peaks, column, view).height, 200 / 255.0 * 48);
    EXPECT_DOUBLE_EQ(waveform_peaks(peaks, column + 3, view).height, 10 / 255.0 * 48);
}

TEST(FollowPlayhead, KeepsThePlayheadInView) {
    struct Case {
        const char* name;
        double start, span, position, duration, expected;
    };
    // At 44 of 100 the playhead lies (0.44 - 0.2) / 0.25 = 0.96 across the window, so the start
    // moves to 0.44 - 0.05 * 0.25 = 0.4275. At 90 the same sum gives 0.8875, limited to 1 - 0.25
    // so that the window ends with the clip.
    for (const Case& c : {Case{"zoom 4, playhead at 0.9, window at 0: limited", 0, 0.25, 90, 100, 0.75},
                          Case{"inside the window: stays", 0.2, 0.25, 30, 100, 0.2},
                          Case{"past 95 % of the window: moves to 5 %", 0.2, 0.25, 44, 100, 0.4275},
                          Case{"before the window", 0.5, 0.5, 10, 100, 0.075},
                          Case{"whole clip shown", 0.3, 1, 90, 100, 0}, Case{"unknown duration", 0.3, 0.5, 90, 0, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(follow_window_start(c.start, c.span, c.position, c.duration), c.expected, 1e-12);
    }
}

// An index out of range takes the nearest factor: -1 gives 1 and 9 gives 8.
TEST(WaveformZoom, FactorsClampTheIndex) {
    EXPECT_EQ(waveform_zoom_factor(-1), 1);
    EXPECT_EQ(waveform_zoom_factor(2), 4);
    EXPECT_EQ(waveform_zoom_factor(9), 8);
}

}  // namespace
}  // namespace reelwarden::loupe_window
