/*
 * Checks how remember_destination edits a list of recent folders in place: the folder just used
 * goes to the front, an earlier entry for the same folder gives way to it, and the list is cut at
 * max_recent_destinations.
 */
#include "ingest_window/recent_destinations.h"

#include <gtest/gtest.h>

#include <string>

namespace reelwarden::ingest_window {
namespace {

// The paths /media/d0, /media/d1 and so on all differ, so the number in the last one tells which
// entry was dropped.
std::vector<settings::StoredPath> numbered(std::size_t count) {
    std::vector<settings::StoredPath> paths;
    for (std::size_t i = 0; i < count; ++i) paths.emplace_back(std::filesystem::path("/media/d" + std::to_string(i)));
    return paths;
}

TEST(RecentDestinations, TheLatestComesFirstAndOnce) {
    std::vector<settings::StoredPath> recents = {"/media/A/Day1", "/media/B/Day1", "/media/A/Day2"};
    remember_destination(recents, "/media/A//Day2/");  // the same folder, written otherwise
    EXPECT_EQ(recents, (std::vector<settings::StoredPath>{"/media/A/Day2", "/media/A/Day1", "/media/B/Day1"}));
    // As a std::filesystem::path a trailing slash counts, so this sees the new spelling, which the
    // StoredPath comparison above treats as equal to the old one.
    EXPECT_EQ(std::filesystem::path(recents.front()), "/media/A//Day2/");  // as the ingest named it
    remember_destination(recents, "/media/C");
    EXPECT_EQ(recents.size(), 4u);
    EXPECT_EQ(recents.front(), std::filesystem::path("/media/C"));
}

TEST(RecentDestinations, TheOldestGoBeyondThirty) {
    std::vector<settings::StoredPath> recents = numbered(max_recent_destinations);
    remember_destination(recents, "/media/new");
    ASSERT_EQ(recents.size(), max_recent_destinations);
    EXPECT_EQ(recents.front(), std::filesystem::path("/media/new"));
    // The full list ended in d29; the new entry pushes that one out and leaves d28, hence the
    // minus 2.
    EXPECT_EQ(recents.back(), std::filesystem::path("/media/d" + std::to_string(max_recent_destinations - 2)));

    std::vector<settings::StoredPath> again = numbered(max_recent_destinations);
    remember_destination(again, "/media/d29");  // one already listed moves up: none is lost
    ASSERT_EQ(again.size(), max_recent_destinations);
    EXPECT_EQ(again.front(), std::filesystem::path("/media/d29"));
    EXPECT_EQ(again.back(), std::filesystem::path("/media/d28"));
}

}  // namespace
}  // namespace reelwarden::ingest_window
