/*
 * Converts second counts and system_clock instants to calendar fields and compares them with known
 * dates. The counts sit at edges: both sides of 1970, the last second of a leap day, and the ends
 * of the range from year 1 to 9999.
 */
#include "base/calendar.h"

#include <gtest/gtest.h>

namespace reelwarden::base {

TEST(Calendar, SecondsFrom1970AreTheirDateAndTimeOfDay) {
    struct Case {
        std::int64_t seconds;
        CalendarTime time;
    };
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {-1, {1969, 12, 31, 23, 59, 59}},  // before 1970 the day still starts at midnight
        {951'868'799, {2000, 2, 29, 23, 59, 59}},
        {1'715'931'015, {2024, 5, 17, 7, 30, 15}},
        {-2'203'891'200, {1900, 3, 1, 0, 0, 0}},  // 1900 had no 29 February
        {-62'135'596'800, {1, 1, 1, 0, 0, 0}},
        {253'402'300'799, {9999, 12, 31, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(calendar_time(c.seconds), c.time);
    }
}

TEST(Calendar, AnInstantLosesItsFractionTowardTheEarlierSecond) {
    using namespace std::chrono;
    // Cutting toward zero would pass here too; the -1 ms below tells the two apart, as it must
    // give 23:59:59 of the day before.
    const system_clock::time_point at{seconds{1'715'931'015} + milliseconds{999}};
    EXPECT_EQ(utc_calendar_time(at), (CalendarTime{2024, 5, 17, 7, 30, 15}));
    EXPECT_EQ(utc_calendar_time(system_clock::time_point{-milliseconds{1}}), (CalendarTime{1969, 12, 31, 23, 59, 59}));
}

}  // namespace reelwarden::base
