/*
 * Checks with a table of inputs how sanitize_name_part cleans a text.
 */
#include "reports/log_text.h"

#include <gtest/gtest.h>

using namespace reelwarden;
using namespace reelwarden::reports;

TEST(LogText, SanitizeNamePart) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c :
         {Case{".Card 1?", "Card 1_"}, Case{"", "source"}, Case{" . . ", "source"}, Case{"???", "___"},
          Case{"A001_C003", "A001_C003"}, Case{"Día 2/3", "Día 2_3"}, Case{"EOS_DIGITAL.", "EOS_DIGITAL"},
          Case{"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(sanitize_name_part(c.in), c.out);
    }
}
