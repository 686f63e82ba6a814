#include "base/path_text.h"

#include <gtest/gtest.h>

using reelwarden::base::escaped_file_name_or_path;
using reelwarden::base::file_name_or_path;
using reelwarden::base::path_join_text;
using reelwarden::base::paths_equal;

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
