// The side bar's favourites and the session of the open sheets.
#include "browser_window/favorites.h"
#include "browser_window/session_rules.h"

#include <gtest/gtest.h>

#include "support/index_table_cases.h"
#include "support/test_support.h"

namespace reelwarden::browser_window {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

TEST(Favorites, SortByLowerCaseNameStablyAndReverse) {
    struct Case {
        Paths stored;
        bool descending;
        Paths shown;
    };
    const Case cases[] = {
        // The root has no name and sorts first.
        {{"/d/b/Beta", "/c/x/alpha", "/"}, false, {"/", "/c/x/alpha", "/d/b/Beta"}},
        {{"/d/b/Beta", "/c/x/alpha", "/"}, true, {"/d/b/Beta", "/c/x/alpha", "/"}},
        // Equal lower-case names keep the order they were added in (reversed when descending).
        {{"/one/Day1", "/two/day1"}, false, {"/one/Day1", "/two/day1"}},
        {{"/one/Day1", "/two/day1"}, true, {"/two/day1", "/one/Day1"}},
        // A trailing separator still names the folder; a shorter name that prefixes another goes first.
        {{"/x/Shoot/", "/y/Sho"}, false, {"/y/Sho", "/x/Shoot/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.front().string() + (c.descending ? " descending" : " ascending"));
        EXPECT_EQ(favorites_in_shown_order(c.stored, c.descending), c.shown);
    }
}

// The side bar's sort choice shows and stores these very ints.
TEST(Favorites, SortChoiceHasItsIndexBothWays) {
    testing::expect_indices("favorites descending", favorites_descending_choices, {{false, 0}, {true, 1}});
}

TEST(Session, TakesTheSheetsInTabOrderAndTheActiveFolder) {
    std::vector<ContactSheet> sheets(2);
    sheets[0].folder = "/a";
    sheets[0].id = 4;
    sheets[1].folder = "/b/";
    sheets[1].id = 9;
    EXPECT_EQ(session_of(sheets, 9), (settings::Session{{"/a", "/b"}, settings::StoredPath("/b")}));
    EXPECT_EQ(session_of(sheets, 5), (settings::Session{{"/a", "/b"}, std::nullopt}));
    EXPECT_EQ(session_of({}, std::nullopt), settings::Session{});

    testing::TempDir dir;
    fs::create_directory(dir / "one");
    std::ofstream(dir / "file") << "x";
    const auto split = split_restorable({dir / "one", dir / "gone", dir / "file", dir.path()});
    EXPECT_EQ(split.restorable, (Paths{dir / "one", dir.path()}));
    EXPECT_EQ(split.missing, (Paths{dir / "gone", dir / "file"}));
}

}  // namespace
}  // namespace reelwarden::browser_window
