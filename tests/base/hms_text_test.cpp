/*
 * Checks seconds written as hours, minutes and seconds: fractions are cut, not rounded, and
 * negative values or NaN give zero.
 */
#include "base/hms_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string_view>

using reelwarden::base::hms_text;

TEST(HmsText, WholeSecondsHoursUnwrapped) {
    struct Case {
        double seconds;
        std::string_view text;
    };
    for (const Case& c : {Case{3725.9, "01:02:05"}, Case{360000, "100:00:00"}, Case{-5, "00:00:00"},
                          Case{std::nan(""), "00:00:00"}, Case{59.999, "00:00:59"}, Case{0, "00:00:00"},
                          Case{-INFINITY, "00:00:00"}})
        EXPECT_EQ(hms_text(c.seconds), c.text) << c.seconds;
    // 5,124,095,576,030,431 hours times 3600, plus 15, is 18,446,744,073,709,551,615, the largest
    // unsigned 64-bit number.
    EXPECT_EQ(hms_text(1e30), "5124095576030431:00:15");  // saturates at the largest count
    EXPECT_EQ(hms_text(INFINITY), "5124095576030431:00:15");
}
