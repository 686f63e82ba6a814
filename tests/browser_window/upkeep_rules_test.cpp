// The side bar's favourites, the pictures that leave memory, and the session of the open sheets.
#include "browser_window/favorites.h"
#include "browser_window/image_trim.h"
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

TEST(ImageTrim, DropsTheLeastRecentlyUsedUntilTheRestFits) {
    constexpr std::uint64_t thumb = 480 * 320 * 4;  // 614,400 bytes
    constexpr std::uint64_t budget = 64ull << 20;
    std::vector<TrimCandidate> candidates;
    for (std::size_t i = 0; i < 300; ++i) candidates.push_back({300 - i, thumb, i});  // the last is the oldest
    const auto dropped = choose_evictions(candidates, 300 * thumb, budget);
    // 184,320,000 bytes down to at most 67,108,864: 191 go, 109 stay.
    ASSERT_EQ(dropped.size(), 191u);
    EXPECT_LE((300 - dropped.size()) * thumb, budget);
    EXPECT_GT((300 - dropped.size() + 1) * thumb, budget);
    EXPECT_EQ(dropped.front(), 299u);
    EXPECT_EQ(dropped.back(), 109u);
    // Equal stamps keep their order; under the budget nothing goes; too few candidates: all go.
    EXPECT_EQ(choose_evictions({{5, 10, 0}, {5, 10, 1}, {5, 10, 2}}, 30, 15), (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(choose_evictions(candidates, budget, budget).empty());
    EXPECT_EQ(choose_evictions({{1, 10, 4}}, 100, 10), (std::vector<std::size_t>{4}));
    EXPECT_TRUE(choose_evictions({}, 100, 10).empty());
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
