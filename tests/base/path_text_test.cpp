#include "base/path_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using reelwarden::base::escaped_file_name_or_path;
using reelwarden::base::file_name_or_path;
using reelwarden::base::path_join_text;
using reelwarden::base::paths_equal;
using reelwarden::base::relative_text;

TEST(PathText, JoinKeys) {
    struct Case {
        const char *prefix, *key, *joined;
    } cases[] = {
        {"/Projects/2024/", "A001/clip.mov", "Projects/2024/A001/clip.mov"},
        {"a/b/", "c", "a/b/c"},
        {"", "c", "c"},
        {"///", "c", "c"},
        {" x\\ ", "/c", " x\\ //c"},
    };
    for (const auto& c : cases) EXPECT_EQ(path_join_text(c.prefix, c.key), c.joined) << c.prefix;
}

TEST(PathText, LastComponent) {
    struct Case {
        const char *path, *name;
    } cases[] = {
        {"/footage/Day 1/", "Day 1"},
        {"/footage/Day 1", "Day 1"},
        {"/", "/"},
        {"/media/x/..", "/media/x/.."},
        {"card", "card"},
        {"/a/./", "a"},
#ifndef _WIN32  // Windows names are UTF-16: none holds bytes that are not UTF-8
        {"/a/b\xff", "b\xef\xbf\xbd"},
#endif
    };
    for (const auto& c : cases) EXPECT_EQ(file_name_or_path(c.path), c.name) << c.path;
}

// The escaped form keeps a name that is not UTF-8 apart from one that spells its escape.
TEST(PathText, LastComponentEscaped) {
    struct Case {
        const char *path, *name;
    } cases[] = {
        {"/footage/Day 1/", "Day 1"},    {"/", "/"},
        {"/media/x/..", "/media/x/.."},
#ifndef _WIN32
        {"/a/caf\xE9", "caf\\xE9"},      {"/a/caf\\xE9/", "caf\\\\xE9"},
        {"/caf\xE9/..", "/caf\\xE9/.."},
#endif
    };
    for (const auto& c : cases) EXPECT_EQ(escaped_file_name_or_path(c.path), c.name) << c.path;
}

TEST(PathText, EqualByComponents) {
    struct Case {
        const char *a, *b;
        bool equal;
    } cases[] = {
        {"/media/card", "/media/card/", true},
        {"/media//card", "/media/card", true},
        {"/media/./card", "/media/card", true},
        {"./media", "./media", true},
        {"./media", "media", false},
        {"/Media/card", "/media/card", false},
        {"/media/card", "media/card", false},
        {"/media/card/..", "/media", false},
        {"C:\\x", "C:/x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paths_equal(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(paths_equal(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}

// The path column of a transfer log, the paths of an ASC MHL manifest and the places on a card: the recorded
// form keeps names that are not UTF-8 apart and a name's other characters as they are, the bytes name the file
// exactly.
TEST(PathText, RelativeTextInBothForms) {
    using reelwarden::base::NameForm;
    struct Case {
        std::filesystem::path root, path;
        std::optional<std::string> recorded, bytes;
    };
    std::vector<Case> cases = {
        {"/media/Day 2", "/media/Day 2/A001/C0001.MP4", "A001/C0001.MP4", "A001/C0001.MP4"},
        {"/media/Day 2/", "/media/Day 2/x.wav", "x.wav", "x.wav"},
        {"/media/Day 2", "/media/Day 2", "", ""},
        {"/media/Day 2", "/media/Day 20/x", std::nullopt, std::nullopt},
        {"/media/Day 2", "/other/x", std::nullopt, std::nullopt},
        {"/media/Day 2", "/media/day 2/x", std::nullopt, std::nullopt},
        {"/", "/a/b", "a/b", "a/b"},
        {"/m", "/m/a/../b", "a/../b", "a/../b"},
    };
#ifndef _WIN32  // a Linux name may hold any byte but "/"
    cases.push_back({"/m", "/m/caf\xE9/a\\b.MOV", "caf\\xE9/a\\\\b.MOV", "caf\xE9/a\\b.MOV"});
    cases.push_back({"/m", "/m/nl\nname\x01.JPG", "nl\nname\x01.JPG", "nl\nname\x01.JPG"});
#endif
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(relative_text(cases[i].path, cases[i].root, NameForm::recorded), cases[i].recorded);
        EXPECT_EQ(relative_text(cases[i].path, cases[i].root), cases[i].bytes);
    }
}
