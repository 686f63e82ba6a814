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

TEST(LogText, RelativePathString) {
    EXPECT_EQ(relative_path_string("/media/Day 2", "/media/Day 2/A001/C0001.MP4"), "A001/C0001.MP4");
    EXPECT_EQ(relative_path_string("/media/Day 2/", "/media/Day 2/x.wav"), "x.wav");
    EXPECT_EQ(relative_path_string("/media/Day 2", "/media/Day 2"), "");
    EXPECT_EQ(relative_path_string("/media/Day 2", "/media/Day 20/x"), std::nullopt);
    EXPECT_EQ(relative_path_string("/media/Day 2", "/other/x"), std::nullopt);
    EXPECT_EQ(relative_path_string("/", "/a/b"), "a/b");
    EXPECT_EQ(relative_path_string("/m", "/m/a/../b"), "a/../b");
}
