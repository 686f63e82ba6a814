#include "reports/log_times.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

using namespace reelwarden;
using namespace reelwarden::reports;

namespace {

std::chrono::system_clock::time_point at(std::int64_t unix_seconds, std::int64_t millis = 0) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(unix_seconds) + std::chrono::milliseconds(millis));
}

}  // namespace

// A log's name carries the system's wall-clock time, the same the manifests' dates are written in: on the
// 14th of March Berlin is still on winter time, whatever another set of summer-time rules would say.
TEST(LogTimes, NameStampIsTheComputersWallClock) {
    REELWARDEN_SKIP_WITHOUT_TZ("CET-1CEST,M3.5.0,M10.5.0/3");
    const reelwarden::testing::TimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        std::chrono::system_clock::time_point instant;
        const char* stamp;
    };
    for (const Case& c : {Case{at(1741941005, 900), "2025-03-14_093005"}, Case{at(1719835200), "2024-07-01_140000"},
                          Case{at(1729990799), "2024-10-27_025959"}, Case{at(1729990800), "2024-10-27_020000"}}) {
        SCOPED_TRACE(c.stamp);
        EXPECT_EQ(log_name_stamp(c.instant), c.stamp);
    }
}

TEST(LogTimes, DateTimeTextAsTheModifiedColumnReads) {
    EXPECT_EQ(log_date_time_text({2025, 3, 4, 9, 5, 7, 999'999'999}), "2025-03-04 09:05:07");
    EXPECT_EQ(log_date_time_text({812, 12, 31, 23, 59, 60, 0}), "0812-12-31 23:59:60");
}
