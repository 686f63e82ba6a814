/*
 * Covers correcting a camera's clock: applying a shift per camera to the times of its files, and
 * suggesting a shift when two cameras' recordings don't overlap. Both work on the result of
 * run_clock_check, so the tests run the check first and pass its groups on along with the same
 * files. Shifts are in seconds and are looked up by the camera's lower-case model and optional
 * serial. Results are looked up by path, with the fixture's files under /card/100CAM by default.
 */
#include "clock/time_shift.h"

#include <gtest/gtest.h>

#include "base/file_time.h"
#include "support/clock_fixture.h"

using namespace reelwarden;
using namespace reelwarden::clock;
using reelwarden::testing::at;
using reelwarden::testing::ClockFixture;
using reelwarden::testing::TimeZone;

namespace {

const platform::LocalDateTime now = at(2024, 6, 1, 12);

// Camera A films 09:00-10:00, camera B from `b_start` to `b_end`, on 17 May 2024.
ClockFixture two_cameras(const platform::LocalDateTime& b_start, const platform::LocalDateTime& b_end) {
    // The check sorts by label, so Cam A is group 0 and Cam B group 1, whichever of them filmed
    // first.
    ClockFixture f;
    f.photo("A1.JPG", "Cam A", at(2024, 5, 17, 9));
    f.photo("A2.JPG", "Cam A", at(2024, 5, 17, 10));
    f.photo("B1.JPG", "Cam B", b_start);
    f.photo("B2.JPG", "Cam B", b_end);
    return f;
}

// Runs a fresh check and asks for suggestions, with the given shifts taken as already set.
std::vector<GroupGap> gaps(const ClockFixture& f, const TimeShifts& shifts = {}) {
    return suggest_time_shift(run_clock_check(f.files, f.capture, now), shifts);
}

}  // namespace

TEST(TimeShift, WithoutShiftsOnlyMetadataTimesAreKept) {
    ClockFixture f = two_cameras(at(2024, 5, 17, 11), at(2024, 5, 17, 12));
    // The sound file has only a file date, so it gets no entry: four times for five files.
    f.add("SOUND.WAV", base::MediaKind::Audio);
    const ShiftedTimes result = apply_time_shift(f.files, f.capture, run_clock_check(f.files, f.capture, now), {});
    EXPECT_TRUE(result.shifted.empty());
    EXPECT_EQ(result.times.size(), 4u);
    EXPECT_EQ(result.times.at("/card/100CAM/B1.JPG"), at(2024, 5, 17, 11));
}

TEST(TimeShift, ShiftedCameraMovesEveryFileIncludingFileTimes) {
    REELWARDEN_SKIP_WITHOUT_TZ("UTC");
    const TimeZone utc("UTC");
    ClockFixture f = two_cameras(at(2024, 5, 17, 11), at(2024, 5, 17, 12));
    // Has a model but no capture time, so it belongs to Cam B and takes its time from the file
    // date set below, 10:30 UTC.
    const std::size_t no_capture = f.add("B0.JPG", base::MediaKind::Jpeg, CaptureInfo{.model = "Cam B"});
    f.files[no_capture].modified = static_cast<base::FileTime>(platform::civil_seconds(at(2024, 5, 17, 10, 30))) *
                                       base::file_time_units_per_second +
                                   base::file_time_unix_epoch;
    const ClockCheck check = run_clock_check(f.files, f.capture, now);
    // A shift of zero counts as no shift: Cam A's files keep their times and don't appear in
    // shifted.
    const ShiftedTimes result = apply_time_shift(f.files, f.capture, check,
                                                 {{{"cam b", std::nullopt}, 3600}, {{"cam a", std::nullopt}, 0}});
    EXPECT_EQ(result.shifted, (plan::PathTimes{{"/card/100CAM/B0.JPG", at(2024, 5, 17, 11, 30)},
                                               {"/card/100CAM/B1.JPG", at(2024, 5, 17, 12)},
                                               {"/card/100CAM/B2.JPG", at(2024, 5, 17, 13)}}));
    // A shifted camera's file dates do enter the times, unlike the sound file's in the test above,
    // because 10:30 plus one hour is now a corrected time.
    EXPECT_EQ(result.times.at("/card/100CAM/B0.JPG"), at(2024, 5, 17, 11, 30));
    EXPECT_EQ(result.times.at("/card/100CAM/A1.JPG"), at(2024, 5, 17, 9));
}

TEST(TimeShift, AClipsSidecarMovesWithTheClip) {
    ClockFixture f;
    f.add("C0001.MP4", base::MediaKind::Video, CaptureInfo{.model = "ILCE-7SM3", .captured = at(2024, 5, 17, 9)});
    f.add("C0001M01.XML", base::MediaKind::Video, CaptureInfo{});
    f.files[0].name_key = f.files[1].name_key = "C0001";
    const ClockCheck check = run_clock_check(f.files, f.capture, now);
    const ShiftedTimes result = apply_time_shift(f.files, f.capture, check, {{{"ilce-7sm3", std::nullopt}, 3600}});
    // The metadata file has no time of its own. It takes its clip's 09:00 plus the hour, so the
    // two stay together.
    EXPECT_EQ(result.shifted, (plan::PathTimes{{"/card/100CAM/C0001.MP4", at(2024, 5, 17, 10)},
                                               {"/card/100CAM/C0001M01.XML", at(2024, 5, 17, 10)}}));
}

TEST(TimeShift, ShiftingOneBodyLeavesTheOtherOfTheSameModel) {
    ClockFixture f;
    f.photo("A.JPG", "ILCE-7M3", at(2024, 5, 17, 9), "111");
    f.photo("B.JPG", "ILCE-7M3", at(2024, 5, 17, 9), "222");
    const ClockCheck check = run_clock_check(f.files, f.capture, now);
    // The serial in the key picks one of two bodies with equal model and time; B moves from 09:00
    // to 07:00 and A stays.
    const ShiftedTimes result = apply_time_shift(f.files, f.capture, check, {{{"ilce-7m3", "222"}, -7200}});
    EXPECT_EQ(result.shifted, (plan::PathTimes{{"/card/100CAM/B.JPG", at(2024, 5, 17, 7)}}));
    EXPECT_EQ(result.times.at("/card/100CAM/A.JPG"), at(2024, 5, 17, 9));
}

// A time read in UTC was put into the computer's zone: where the camera's zone shift is known it takes the
// shift less that part, any shift; the camera's other times, and every time of a camera whose zone is not
// known, take the whole shift. A time typed for a file gives the camera the shift that moves it there.
TEST(TimeShift, ATimeReadInUtcTakesTheShiftLessItsZonePart) {
    ClockGroup zoned;
    zoned.zone_shift = -9 * 3600;
    const ClockGroup unzoned;
    const CaptureInfo in_utc{.captured_from_utc = true}, in_zone{};
    struct Case {
        const char* what;
        const ClockGroup& group;
        const CaptureInfo* info;
        std::int64_t shift, moves;
    };
    // With the zone known and a time read in UTC, a file moves by the shift minus the zone's part.
    // For a clock 2 h fast that is -7200 - (-32'400) = 25'200 s, or 7 h forward, although the
    // shift itself is negative.
    const Case cases[] = {
        {"the zone's shift", zoned, &in_utc, -9 * 3600, 0},
        {"the zone and a clock 5 min fast", zoned, &in_utc, -9 * 3600 - 300, -300},
        {"a clock 2 h fast", zoned, &in_utc, -7200, 7 * 3600},
        {"the zone, a time in the camera's zone", zoned, &in_zone, -9 * 3600, -9 * 3600},
        {"no record", zoned, nullptr, -9 * 3600 - 300, -9 * 3600 - 300},
        {"no zone known", unzoned, &in_utc, -300, -300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(file_shift(c.group, c.info, c.shift), c.moves);
        // camera_shift is the inverse of file_shift, so going from a shift to a file's move and
        // back must give the same shift. A change to one has to be matched in the other.
        EXPECT_EQ(camera_shift(c.group, c.info, c.moves), c.shift);
    }
}

TEST(TimeShift, ShiftOutOfTheCalendarLeavesTheFileAlone) {
    ClockFixture f;
    // Two hours more would land in the year 10000. The file then keeps its original time and is
    // left out of shifted, instead of wrapping or being cut off.
    f.photo("A.JPG", "X", at(9999, 12, 31, 23));
    const ClockCheck check = run_clock_check(f.files, f.capture, now);
    const ShiftedTimes result = apply_time_shift(f.files, f.capture, check, {{{"x", std::nullopt}, 7200}});
    EXPECT_TRUE(result.shifted.empty());
    EXPECT_EQ(result.times.at("/card/100CAM/A.JPG"), at(9999, 12, 31, 23));
}

TEST(TimeShift, SuggestsWholeHoursBetweenCamerasMoreThanAnHourApart) {
    // Cam A ends at 10:00 and Cam B starts at 11:30, more than an hour later. Each films for an
    // hour, so they lie 2 h 30 min apart, which is suggested as 3 h.
    EXPECT_EQ(gaps(two_cameras(at(2024, 5, 17, 11, 30), at(2024, 5, 17, 12, 30))),
              (std::vector<GroupGap>{{at(2024, 5, 17, 9), at(2024, 5, 17, 10), at(2024, 5, 17, 11, 30),
                                      at(2024, 5, 17, 12, 30), 0, 1, 10'800}}));
    // A pause of exactly one hour is accepted; one second more, on the next line, gives a
    // suggestion.
    EXPECT_TRUE(gaps(two_cameras(at(2024, 5, 17, 11), at(2024, 5, 17, 12))).empty());
    EXPECT_EQ(gaps(two_cameras(at(2024, 5, 17, 11, 0, 1), at(2024, 5, 17, 12))).size(), 1u);
    EXPECT_TRUE(gaps(two_cameras(at(2024, 5, 19, 11), at(2024, 5, 19, 12))).empty());  // more than two days
}

TEST(TimeShift, EarlierGroupMayComeSecondInTheCheck) {
    const auto found = gaps(two_cameras(at(2024, 5, 17, 5), at(2024, 5, 17, 6)));
    ASSERT_EQ(found.size(), 1u);
    // Cam B films from 05:00 to 06:00 but is group 1, so the earlier group has the higher index.
    // The cameras are exactly 4 h apart, hence 14'400.
    EXPECT_EQ(found[0].earlier_group, 1u);
    EXPECT_EQ(found[0].later_group, 0u);
    EXPECT_EQ(found[0].suggested_shift, 14'400);
}

TEST(TimeShift, CurrentShiftsAndWideOrUnnamedGroupsCount) {
    const ClockFixture f = two_cameras(at(2024, 5, 17, 11, 30), at(2024, 5, 17, 12, 30));
    // The shift puts Cam B at 08:30 to 09:30, which overlaps Cam A, so nothing is left to suggest.
    EXPECT_TRUE(gaps(f, {{{"cam b", std::nullopt}, -3 * 3600}}).empty());
    // Cam B spans a full day here and encloses Cam A's hour.
    EXPECT_TRUE(gaps(two_cameras(at(2024, 5, 17, 8), at(2024, 5, 18, 8))).empty());
    ClockFixture unnamed;
    unnamed.photo("A1.JPG", "Cam A", at(2024, 5, 17, 9));
    // Five hours from Cam A would be far enough, but files without a model don't stand for one
    // camera, so no shift is suggested for them.
    unnamed.add("X.JPG", base::MediaKind::Jpeg, CaptureInfo{.captured = at(2024, 5, 17, 14)});
    EXPECT_TRUE(gaps(unnamed).empty());
}
