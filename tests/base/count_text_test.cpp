/*
 * Checks the wording of counts: digits grouped by commas, "file" or "files", and a label with its
 * count in brackets.
 */
#include "base/count_text.h"

#include <gtest/gtest.h>

using namespace reelwarden;
using namespace reelwarden::base;

TEST(CountText, GroupsDigitsByThree) {
    struct Case {
        std::uint64_t n;
        const char* text;
    };
    // 100000 fills its groups exactly and must not start with a comma; the last case is the
    // largest 64-bit value.
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1234567, "1,234,567"},
                          Case{100000, "100,000"}, Case{18446744073709551615ULL, "18,446,744,073,709,551,615"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format_count(c.n), c.text);
    }
}

TEST(CountText, FilesAndLabels) {
    EXPECT_EQ(files_count_text(1), "1 file");
    EXPECT_EQ(files_count_text(2), "2 files");
    EXPECT_EQ(files_count_text(0), "0 files");
    EXPECT_EQ(files_count_text(1000), "1,000 files");
    // A negative count means there is none to show, so the text is empty and the label below
    // stands bare, whereas 0 is still written out.
    EXPECT_EQ(files_count_text_opt(-1), "");
    EXPECT_EQ(files_count_text_opt(0), "0 files");
    EXPECT_EQ(files_count_text_opt(1), "1 file");
    EXPECT_EQ(label_with_count("Photos", 12345), "Photos (12,345)");
    EXPECT_EQ(label_with_count("Photos", -1), "Photos");
    EXPECT_EQ(label_with_count("Photos", 0), "Photos (0)");
}
