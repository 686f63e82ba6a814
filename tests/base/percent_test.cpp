#include "base/percent.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using reelwarden::base::whole_percent;

TEST(WholePercent, CutTowardsZeroWithinZeroAndTheLargestCount) {
    constexpr auto largest = std::numeric_limits<std::int32_t>::max();
    struct Case {
        double fraction;
        std::int32_t percent;
    };
    for (const Case& c : {Case{0, 0}, Case{0.004, 0}, Case{0.015, 1}, Case{0.49, 49}, Case{0.5, 50}, Case{0.999, 99},
                          Case{1, 100}, Case{1.5, 150}, Case{-0.25, 0}, Case{-INFINITY, 0}, Case{std::nan(""), 0},
                          Case{1e30, largest}, Case{INFINITY, largest}}) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(whole_percent(c.fraction), c.percent);
    }
}

// Every share of up to a thousand parts reads as its whole percent, given as the float or double that
// carries it: 29 of 100 is 29, not the 28 that 28.999… would be cut to.
TEST(WholePercent, SharesReadAsTheirPercent) {
    for (std::int64_t parts : {7, 10, 100, 1000})
        for (std::int64_t done = 0; done <= parts; ++done) {
            const double share = static_cast<double>(done) / static_cast<double>(parts);
            SCOPED_TRACE(testing::Message() << done << " of " << parts);
            EXPECT_EQ(whole_percent(share), 100 * done / parts);
            EXPECT_EQ(whole_percent(static_cast<float>(share)), 100 * done / parts);
        }
}
