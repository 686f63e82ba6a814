#include "reports/log_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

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

// The path column of a transfer log and the paths of an ASC MHL manifest: the escaped form keeps names that
// are not UTF-8 apart for people, the bytes name the file exactly.
TEST(LogText, RelativePathsInBothForms) {
    struct Case {
        std::filesystem::path root, path;
        std::optional<std::string> escaped, bytes;
    };
    std::vector<Case> cases = {
        {"/media/Day 2", "/media/Day 2/A001/C0001.MP4", "A001/C0001.MP4", "A001/C0001.MP4"},
        {"/media/Day 2/", "/media/Day 2/x.wav", "x.wav", "x.wav"},
        {"/media/Day 2", "/media/Day 2", "", ""},
        {"/media/Day 2", "/media/Day 20/x", std::nullopt, std::nullopt},
        {"/media/Day 2", "/other/x", std::nullopt, std::nullopt},
        {"/", "/a/b", "a/b", "a/b"},
        {"/m", "/m/a/../b", "a/../b", "a/../b"},
    };
#ifndef _WIN32  // a Linux name may hold any byte but "/"
    cases.push_back({"/m", "/m/caf\xE9/a\\b.MOV", "caf\\xE9/a\\\\b.MOV", "caf\xE9/a\\b.MOV"});
#endif
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(relative_path_escaped(cases[i].root, cases[i].path), cases[i].escaped);
        EXPECT_EQ(relative_path_bytes(cases[i].root, cases[i].path), cases[i].bytes);
    }
}
