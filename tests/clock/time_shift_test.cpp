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
    ClockFixture f;
    f.photo("A1.JPG", "Cam A", at(2024, 5, 17, 9));
    f.photo("A2.JPG", "Cam A", at(2024, 5, 17, 10));
    f.photo("B1.JPG", "Cam B", b_start);
    f.photo("B2.JPG", "Cam B", b_end);
    return f;
}

std::vector<GroupGap> gaps(const ClockFixture& f, const TimeShifts& shifts = {}) {
    return suggest_time_shift(run_clock_check(f.files, f.capture, now), shifts);
}

}  // namespace

TEST(TimeShift, WithoutShiftsOnlyMetadataTimesAreKept) {
    ClockFixture f = two_cameras(at(2024, 5, 17, 11), at(2024, 5, 17, 12));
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
    const std::size_t no_capture = f.add("B0.JPG", base::MediaKind::Jpeg, CaptureInfo{.model = "Cam B"});
    f.files[no_capture].modified = static_cast<base::FileTime>(platform::civil_seconds(at(2024, 5, 17, 10, 30))) *
                                       base::file_time_units_per_second +
                                   base::file_time_unix_epoch;
    const ClockCheck check = run_clock_check(f.files, f.capture, now);
    const ShiftedTimes result = apply_time_shift(f.files, f.capture, check,
                                                 {{{"cam b", std::nullopt}, 3600}, {{"cam a", std::nullopt}, 0}});
    EXPECT_EQ(result.shifted, (plan::PathTimes{{"/card/100CAM/B0.JPG", at(2024, 5, 17, 11, 30)},
                                               {"/card/100CAM/B1.JPG", at(2024, 5, 17, 12)},
                                               {"/card/100CAM/B2.JPG", at(2024, 5, 17, 13)}}));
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
    EXPECT_EQ(result.shifted, (plan::PathTimes{{"/card/100CAM/C0001.MP4", at(2024, 5, 17, 10)},
                                               {"/card/100CAM/C0001M01.XML", at(2024, 5, 17, 10)}}));
}

TEST(TimeShift, ShiftingOneBodyLeavesTheOtherOfTheSameModel) {
    ClockFixture f;
    f.photo("A.JPG", "ILCE-7M3", at(2024, 5, 17, 9), "111");
    f.photo("B.JPG", "ILCE-7M3", at(2024, 5, 17, 9), "222");
    const ClockCheck check = run_clock_check(f.files, f.capture, now);
    const ShiftedTimes result = apply_time_shift(f.files, f.capture, check, {{{"ilce-7m3", "222"}, -7200}});
    EXPECT_EQ(result.shifted, (plan::PathTimes{{"/card/100CAM/B.JPG", at(2024, 5, 17, 7)}}));
    EXPECT_EQ(result.times.at("/card/100CAM/A.JPG"), at(2024, 5, 17, 9));
}

TEST(TimeShift, ShiftOutOfTheCalendarLeavesTheFileAlone) {
    ClockFixture f;
    f.photo("A.JPG", "X", at(9999, 12, 31, 23));
    const ClockCheck check = run_clock_check(f.files, f.capture, now);
    const ShiftedTimes result = apply_time_shift(f.files, f.capture, check, {{{"x", std::nullopt}, 7200}});
    EXPECT_TRUE(result.shifted.empty());
    EXPECT_EQ(result.times.at("/card/100CAM/A.JPG"), at(9999, 12, 31, 23));
}

TEST(TimeShift, SuggestsWholeHoursBetweenCamerasMoreThanAnHourApart) {
    EXPECT_EQ(gaps(two_cameras(at(2024, 5, 17, 11, 30), at(2024, 5, 17, 12, 30))),
              (std::vector<GroupGap>{{at(2024, 5, 17, 9), at(2024, 5, 17, 10), at(2024, 5, 17, 11, 30),
                                      at(2024, 5, 17, 12, 30), 0, 1, 10'800}}));
    EXPECT_TRUE(gaps(two_cameras(at(2024, 5, 17, 11), at(2024, 5, 17, 12))).empty());
    EXPECT_EQ(gaps(two_cameras(at(2024, 5, 17, 11, 0, 1), at(2024, 5, 17, 12))).size(), 1u);
    EXPECT_TRUE(gaps(two_cameras(at(2024, 5, 19, 11), at(2024, 5, 19, 12))).empty());  // more than two days
}

TEST(TimeShift, EarlierGroupMayComeSecondInTheCheck) {
    const auto found = gaps(two_cameras(at(2024, 5, 17, 5), at(2024, 5, 17, 6)));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].earlier_group, 1u);
    EXPECT_EQ(found[0].later_group, 0u);
    EXPECT_EQ(found[0].suggested_shift, 14'400);
}

TEST(TimeShift, CurrentShiftsAndWideOrUnnamedGroupsCount) {
    const ClockFixture f = two_cameras(at(2024, 5, 17, 11, 30), at(2024, 5, 17, 12, 30));
    EXPECT_TRUE(gaps(f, {{{"cam b", std::nullopt}, -3 * 3600}}).empty());
    EXPECT_TRUE(gaps(two_cameras(at(2024, 5, 17, 8), at(2024, 5, 18, 8))).empty());
    ClockFixture unnamed;
    unnamed.photo("A1.JPG", "Cam A", at(2024, 5, 17, 9));
    unnamed.add("X.JPG", base::MediaKind::Jpeg, CaptureInfo{.captured = at(2024, 5, 17, 14)});
    EXPECT_TRUE(gaps(unnamed).empty());
}
