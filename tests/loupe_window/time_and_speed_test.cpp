/*
 * Checks the loupe's time text, either a timecode or position and duration as clock times, and the
 * playback speed that belongs to an index.
 */
#include "loupe_window/time_and_speed.h"

#include <gtest/gtest.h>

#include <vector>

namespace reelwarden::loupe_window {
namespace {

TEST(LoupeTimeDisplay, TimecodeAndClockTexts) {
    struct Case {
        const char* name;
        TimeDisplayInputs inputs;
        std::string text;
    };
    // Timecodes round to the nearest frame: 1.5 s at 25 fps is 37.5, taken as 38, which is 1 s and
    // 13 frames. Clock times cut the fraction instead. A start that cannot be parsed counts as 0.
    // Drop-frame skips the numbers 00 and 01 at the start of a minute, except each tenth, so
    // 00:00:59;29 is followed by 00:01:00;02.
    const std::vector<Case> cases = {
        {"25 fps start plus 1.5 s", {"10:00:00:00", 25, 1.5, 60, true}, "10:00:01:13"},
        {"23.976 fps counts 24 a second", {"10:00:00:00", 23.976, 1.0, 60, true}, "10:00:01:00"},
        {"three numbers start at 0", {"01:00:00", 25, 0, 60, true}, "00:00:00:00"},
        {"a piece that is no number", {"01:00:xx:00", 25, 0, 60, true}, "00:00:00:00"},
        {"no start timecode", {std::nullopt, 25, 2.0, 60, true}, "00:00:02:00"},
        {"';' at 25 fps is not drop-frame", {"01:00:00;12", 25, 0, 60, true}, "01:00:00:12"},
        {"spaces and a plus", {" 01 :+02: 03 : 04", 25, 0, 60, true}, "01:02:03:04"},
        {"no frame rate: 25", {"00:00:00:00", 0, 1.0, 60, true}, "00:00:01:00"},
        {"hours wrap in the timecode", {"23:59:59:24", 25, 0.04, 60, true}, "00:00:00:00"},
        {"29.97 drop-frame over a minute", {"00:00:59;29", 29.97, 1 / 29.97, 60, true}, "00:01:00;02"},
        {"29.97 drop-frame at ten minutes", {"00:09:59;29", 29.97, 1 / 29.97, 60, true}, "00:10:00;00"},
        {"position and duration, unwrapped", {std::nullopt, 25, 90000, 94200, false}, "25:00:00 / 26:10:00"},
        {"fractions cut, negatives 0", {std::nullopt, 25, -3, 200.9, false}, "00:00:00 / 00:03:20"},
        {"minutes and seconds", {std::nullopt, 25, 65.99, 200, false}, "00:01:05 / 00:03:20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loupe_time_text(c.inputs), c.text);
    }
}

TEST(LoupeTimeDisplay, SpeedChoices) {
    // An index below 0 or above 3 takes the nearest choice: -1 gives 0.5 and 7 gives 4.
    const std::vector<std::pair<int, double>> cases = {{-1, 0.5}, {0, 0.5}, {1, 1.0}, {2, 2.0}, {3, 4.0}, {7, 4.0}};
    for (auto [index, speed] : cases) EXPECT_EQ(loupe_speed_for_index(index), speed) << index;
}

}  // namespace
}  // namespace reelwarden::loupe_window
