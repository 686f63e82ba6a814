/*
 * Pins down the exact wording that clock findings, durations, zones and time ranges get when shown
 * to the user. The inputs are built by hand, without running a clock check, so these tests fail
 * only when the text functions or the finding types change. Tables pair an input with its full
 * expected sentence, and a change of wording has to be made in both places.
 */
#include "clock/clock_text.h"

#include <gtest/gtest.h>

#include "support/clock_fixture.h"

using namespace reelwarden;
using namespace reelwarden::clock;
using reelwarden::testing::at;

TEST(ClockText, DurationWords) {
    // Durations are cut to whole minutes and lose their sign: 3725 s is 1 h 2 min with 5 s
    // dropped, and 59 s is 0 min. Parts that are zero are left out unless nothing else remains.
    // INT64_MIN is included because its magnitude doesn't fit in an int64_t, so plain negation
    // would overflow.
    const struct {
        std::int64_t seconds;
        const char* words;
    } cases[] = {{3725, "1 h 2 min"},
                 {3600, "1 h"},
                 {90'061, "1 d 1 h 1 min"},
                 {59, "0 min"},
                 {-7200, "2 h"},
                 {86'400, "1 d"},
                 {0, "0 min"},
                 {INT64_MIN, "106751991167300 d 15 h 30 min"}};
    for (const auto& c : cases) EXPECT_EQ(duration_words(c.seconds), c.words) << c.seconds;
}

TEST(ClockText, Zones) {
    EXPECT_EQ(zone_text(120), "+02:00");
    // The sign stands for the whole offset: 330 minutes are 5 h 30 min, and the minutes carry no
    // sign of their own.
    EXPECT_EQ(zone_text(-330), "-05:30");
    EXPECT_EQ(zone_text(0), "+00:00");
}

TEST(ClockText, FindingSentences) {
    // Times lose their seconds, so 09:30:15 reads 09:30. For zones the direction comes from camera
    // minus computer: 60 - 120 is an hour behind, while -300 - (-330) is 30 min ahead. A timecode
    // outlier of 4980 s reads 1 h 23 min.
    const struct {
        ClockFinding finding;
        // Passed in the singular; the sentence adds the s for counts other than one.
        const char* noun;
        const char* text;
    } cases[] = {
        {FutureDates{1, at(2024, 5, 17, 9, 30, 15)}, "clip", "1 clip dated in the future (17-05-2024 09:30)"},
        {FutureDates{3, at(2024, 5, 17, 9, 30, 15)}, "photo", "3 photos dated in the future (17-05-2024 09:30)"},
        {ImplausibleDates{2, at(2099, 1, 1)}, "file", "2 files dated 01-01-2099 00:00"},
        {BeforeModelRelease{4, at(2015, 3, 4, 9), 2018}, "photo",
         "4 photos dated 04-03-2015 09:00, before this model existed (2018)"},
        {ResetClockDates{1, at(2024, 1, 1, 0, 5)}, "recording",
         "1 recording dated 01-01-2024 00:05, a reset clock's date"},
        {ZoneMismatch{at(2024, 5, 17, 9), 60, 120}, "photo",
         "Camera time zone +01:00, this computer +02:00 on 17-05-2024: times are 1 h behind (summer time left on, or "
         "set for another zone?)"},
        {ZoneMismatch{at(2024, 5, 17, 9), -300, -330}, "photo",
         "Camera time zone -05:00, this computer -05:30 on 17-05-2024: times are 30 min ahead (summer time left on, "
         "or set for another zone?)"},
        {NameDateMismatch{1, at(2024, 5, 16, 9), at(2024, 5, 17, 10)}, "clip",
         "1 clip named 16-05-2024 09:00 but dated 17-05-2024 10:00"},
        {OutOfSequence{"C0013.MP4", "C0012.MP4"}, "clip", "C0013.MP4 is older than C0012.MP4: the clock was reset"},
        {TimecodeOutlier{"C0003.MP4", "11:25:20:12", 1, 4980, at(2024, 5, 17, 10, 2)}, "clip",
         "1 clip with a timecode 1 h 23 min off the clock (C0003.MP4: TC 11:25:20:12, dated 17-05-2024 10:02)"},
        {TimecodeHourOffset{-7200}, "clip",
         "Timecode 2 h behind the clip times (the camera's zone without summer time, or another zone?)"},
        {TimecodeHourOffset{3600}, "recording",
         "Timecode 1 h ahead of the recording times (the camera's zone without summer time, or another zone?)"},
        {FileDatesOnly{}, "file", "Times from file dates only · the device has no clock metadata"},
    };
    for (const auto& c : cases) EXPECT_EQ(clock_summary_text(c.finding, c.noun), c.text);
}

TEST(ClockText, Ranges) {
    // A range across midnight shows the date at both ends; within one day, as below, it is given
    // once at the end.
    EXPECT_EQ(time_range_text(at(2024, 4, 30, 23, 10), at(2024, 5, 1, 1, 20)), "23:10 30-04-2024–01:20 01-05-2024");
    EXPECT_EQ(time_range_text(at(2024, 5, 17, 9), at(2024, 5, 17, 10, 5)), "09:00–10:05 on 17-05-2024");

    ClockCheck check;
    // Only the labels are needed, as the gap brings its own times and refers to the groups by
    // index.
    check.groups.resize(2);
    check.groups[0].label = "Cam A";
    check.groups[1].label = "Cam B";
    // After the four times come the index of the earlier group, that of the later group and the
    // suggested shift in seconds, which the sentence doesn't mention.
    const GroupGap same_day{
        at(2024, 5, 17, 9), at(2024, 5, 17, 10), at(2024, 5, 17, 11, 30), at(2024, 5, 17, 12, 30), 0, 1, 10'800};
    EXPECT_EQ(capture_range_text(same_day, check),
              "Cam A and Cam B don't overlap: 09:00–10:00 vs. 11:30–12:30 on 17-05-2024");
    // The indexes are swapped, so Cam B is named first: the order follows the times, not the list
    // of groups.
    const GroupGap across{
        at(2024, 5, 17, 22), at(2024, 5, 17, 23), at(2024, 5, 18, 1), at(2024, 5, 18, 2), 1, 0, 10'800};
    EXPECT_EQ(capture_range_text(across, check),
              "Cam B and Cam A don't overlap: 22:00–23:00 on 17-05-2024 vs. 01:00–02:00 on 18-05-2024");
}
