/*
 * Checks the way from a timespec to a file time and back, and from there to a calendar date and
 * time in the local zone. The zone tests set Europe/Berlin for their own scope and take instants
 * on both sides of a change of offset. The last test covers the ordering of the calendar type
 * alone.
 */
#include "platform/local_date_time.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace reelwarden::platform {
namespace {

// 2024-03-31 01:30:00 UTC, shortly before and after the switch to summer time in Berlin.
constexpr std::time_t before_switch = 1711848600;

TEST(FileTime, RoundTripsThroughTimespec) {
    // A file time counts in 100 ns units, so 123456700 ns becomes 1234567 units and comes back
    // whole.
    const timespec instant{.tv_sec = before_switch, .tv_nsec = 123456700};
    const base::FileTime time = base::file_time_from_timespec(instant);
    EXPECT_EQ(time,
              base::file_time_unix_epoch + base::FileTime(before_switch) * base::file_time_units_per_second + 1234567);
    const timespec back = base::timespec_from_file_time(time);
    EXPECT_EQ(back.tv_sec, instant.tv_sec);
    EXPECT_EQ(back.tv_nsec, instant.tv_nsec);
    // About 380 years before 1970 lies before the file time's zero, so the result stops at 0 and
    // does not wrap.
    EXPECT_EQ(base::file_time_from_timespec({.tv_sec = -12'000'000'000, .tv_nsec = 0}), 0u);
}

TEST(LocalDateTime, UsesTheOffsetInForceAtThatInstant) {
    {
        REELWARDEN_SKIP_WITHOUT_TZ("Europe/Berlin");
        const testing::TimeZone zone("Europe/Berlin");
        const auto at = [](std::time_t seconds) {
            return local_date_time_from_file_time(base::file_time_from_timespec({.tv_sec = seconds, .tv_nsec = 500}));
        };
        // 00:30 UTC is still at +1 hour and reads 01:30; an hour later the offset is +2 and 01:30
        // UTC reads 03:30.
        EXPECT_EQ(at(before_switch - 3600), (LocalDateTime{2024, 3, 31, 1, 30, 0, 500}));
        EXPECT_EQ(at(before_switch), (LocalDateTime{2024, 3, 31, 3, 30, 0, 500}));
        // An instant given as the system clock's: the second taken whole below it, also before 1970.
        const auto clock_at = [](std::int64_t nanoseconds) {
            return local_date_time_at(std::chrono::system_clock::time_point(
                std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(nanoseconds))));
        };
        EXPECT_EQ(clock_at(before_switch * 1'000'000'000LL + 250'000'000),
                  (LocalDateTime{2024, 3, 31, 3, 30, 0, 250'000'000}));
        // Half a second before 1970 is second -1 plus 500,000,000 ns, not second 0 with a negative
        // rest; at +1 hour that reads 00:59:59.
        EXPECT_EQ(clock_at(-500'000'000), (LocalDateTime{1970, 1, 1, 0, 59, 59, 500'000'000}));
    }
}

TEST(LocalDateTime, OrdersByDateThenTime) {
    // The fields after the deciding one are larger on the left in both pairs, so comparing them in
    // the wrong order fails.
    EXPECT_LT((LocalDateTime{2024, 3, 31, 23, 59, 59, 0}), (LocalDateTime{2024, 4, 1, 0, 0, 0, 0}));
    EXPECT_LT((LocalDateTime{2024, 4, 1, 0, 0, 0, 1}), (LocalDateTime{2024, 4, 1, 0, 0, 1, 0}));
}

}  // namespace
}  // namespace reelwarden::platform
