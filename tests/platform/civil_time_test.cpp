/*
 * Checks the conversion between calendar times and seconds counted from 1970, arithmetic on such
 * times, and the UTC offsets of wall clock times. The offset cases hold a TimeZone object for the
 * zone they ask about and concentrate on the hours where clocks change, since a local time there
 * has no offset or two.
 */
#include "platform/civil_time.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

using namespace reelwarden;
using namespace reelwarden::platform;

namespace {

// Braces refuse to narrow an int to a uint8_t, hence the casts. They also wrap silently: a month
// of 257 would become 1, so arguments must be in range.
LocalDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, std::uint32_t ns = 0) {
    return LocalDateTime{.year = y,
                         .month = std::uint8_t(mo),
                         .day = std::uint8_t(d),
                         .hour = std::uint8_t(h),
                         .minute = std::uint8_t(mi),
                         .second = std::uint8_t(s),
                         .nanosecond = ns};
}

}  // namespace

TEST(CivilTime, SecondsRoundTripAcrossTheCalendar) {
    // The dates sit on edges: either side of the epoch, a leap day, the day after February in
    // 2100, which is no leap year, and years 1 and 9999.
    for (const LocalDateTime& t :
         {at(1970, 1, 1), at(1969, 12, 31, 23, 59, 59), at(2024, 2, 29, 12, 0, 1), at(1601, 1, 1),
          at(2100, 3, 1, 0, 0, 0), at(1, 1, 1), at(9999, 12, 31, 23, 59, 59)}) {
        EXPECT_EQ(civil_from_seconds(civil_seconds(t)), t);
    }
    EXPECT_EQ(civil_seconds(at(1970, 1, 2)), 86'400);
    EXPECT_EQ(civil_seconds(at(1969, 12, 31, 23, 59, 59)), -1);
}

TEST(CivilTime, AddingSecondsKeepsNanosecondsAndStaysInTheCalendar) {
    EXPECT_EQ(add_seconds(at(2024, 2, 28, 23, 0, 0, 5), 7200), at(2024, 2, 29, 1, 0, 0, 5));
    EXPECT_EQ(add_seconds(at(2023, 12, 31, 23, 30), 3600), at(2024, 1, 1, 0, 30));
    EXPECT_EQ(add_seconds(at(2024, 3, 1), -1), at(2024, 2, 29, 23, 59, 59));
    // One hour more would be year 10000, which the calendar doesn't hold. Below, INT64_MAX added
    // to the positive second count of 2024 exceeds 64 bits, and this too must end in nullopt.
    EXPECT_EQ(add_seconds(at(9999, 12, 31, 23, 0), 3600), std::nullopt);
    EXPECT_EQ(add_seconds(at(2024, 1, 1), INT64_MIN), std::nullopt);
    EXPECT_EQ(add_seconds(at(2024, 1, 1), INT64_MAX), std::nullopt);
}

TEST(CivilTime, DifferencesTruncateTowardZero) {
    // 10 s less 0.5 s is 9.5 s, cut to 9. The reverse is -9.5 s and gives -9, where rounding down
    // would give -10.
    EXPECT_EQ(seconds_between(at(2024, 1, 1, 0, 0, 10, 0), at(2024, 1, 1, 0, 0, 0, 500'000'000)), 9);
    EXPECT_EQ(seconds_between(at(2024, 1, 1, 0, 0, 0, 500'000'000), at(2024, 1, 1, 0, 0, 10, 0)), -9);
    EXPECT_EQ(seconds_between(at(2024, 1, 2), at(2024, 1, 1)), 86'400);
}

TEST(CivilTime, OffsetsOfAWallClockTimeInBerlin) {
    REELWARDEN_SKIP_WITHOUT_TZ("Europe/Berlin");
    const reelwarden::testing::TimeZone berlin("Europe/Berlin");
    EXPECT_EQ(utc_offsets_for_local(at(2024, 5, 17, 9, 30)), (std::vector<std::int32_t>{7200}));
    EXPECT_EQ(utc_offsets_for_local(at(2024, 1, 17, 9, 30)), (std::vector<std::int32_t>{3600}));
    // 02:30 is skipped when summer time starts and shown twice when it ends.
    EXPECT_EQ(utc_offsets_for_local(at(2024, 3, 31, 2, 30)), std::vector<std::int32_t>{});
    // The offsets come in the order the clock shows them: summer time first, then winter time. The
    // single answer below takes the first.
    EXPECT_EQ(utc_offsets_for_local(at(2024, 10, 27, 2, 30)), (std::vector<std::int32_t>{7200, 3600}));
    EXPECT_EQ(utc_offset_for_local(at(2024, 10, 27, 2, 30)), 7200);
    // A skipped time has no offset of its own and gets the one in force after the jump.
    EXPECT_EQ(utc_offset_for_local(at(2024, 3, 31, 2, 30)), 7200);
    EXPECT_EQ(utc_offset_for_local(at(2024, 3, 31, 1, 59, 59)), 3600);
    EXPECT_EQ(utc_offset_for_local(at(2024, 3, 31, 3, 0)), 7200);
}

TEST(CivilTime, OffsetsWestOfUtc) {
    REELWARDEN_SKIP_WITHOUT_TZ("America/New_York");
    const reelwarden::testing::TimeZone new_york("America/New_York");
    EXPECT_EQ(utc_offset_for_local(at(2024, 3, 10, 2, 30)), -4 * 3600);  // skipped
    EXPECT_EQ(utc_offsets_for_local(at(2024, 11, 3, 1, 30)), (std::vector<std::int32_t>{-4 * 3600, -5 * 3600}));
}
