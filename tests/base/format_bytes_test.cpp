/*
 * Checks byte counts written in powers of 1000, whole up to MB and with one decimal from GB on.
 */
#include "base/format_bytes.h"

#include <gtest/gtest.h>

namespace reelwarden::base {
namespace {

TEST(FormatBytes, DecimalUnitsWithTheirDecimals) {
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    // The unit is chosen before rounding: 999,999,999,999 is below a terabyte, so it stays in GB
    // and rounds up to 1000.0.
    for (const Case& c :
         {Case{0, "0 B"}, Case{999, "999 B"}, Case{1'000, "1 KB"}, Case{1'499, "1 KB"}, Case{999'499, "999 KB"},
          Case{1'000'000, "1 MB"}, Case{4'194'304, "4 MB"}, Case{1'000'000'000, "1.0 GB"},
          Case{1'073'741'824, "1.1 GB"}, Case{999'999'999'999, "1000.0 GB"}, Case{2'000'000'000'000, "2.0 TB"}}) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(format_bytes(c.bytes), c.text);
    }
}

}  // namespace
}  // namespace reelwarden::base
