/*
 * Checks when a CSV field is put in quotes: for a comma, a quote, a line feed or a carriage
 * return, with inner quotes doubled, but not for spaces at its ends.
 */
#include "base/csv_field.h"

#include <gtest/gtest.h>

namespace reelwarden::base {

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"plain", "plain"}, Case{" spaced ", " spaced "}, Case{"a,b", "\"a,b\""},
                          Case{"say \"x\"", "\"say \"\"x\"\"\""}, Case{"two\nlines", "\"two\nlines\""},
                          Case{"cr\r", "\"cr\r\""}, Case{"", ""}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(csv_field(c.in), c.out);
    }
}

}  // namespace reelwarden::base
