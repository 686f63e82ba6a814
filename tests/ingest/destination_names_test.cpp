#include "ingest/destination_names.h"

#include <gtest/gtest.h>

namespace reelwarden::ingest {
namespace {

TEST(DestinationNames, AlikeNamesEachNameTheFoldersThatTellThemApart) {
    struct Case {
        std::string name;
        std::vector<DiskDestination> destinations;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"different names stay", {{"/media/a/Day 1/F1", "F1"}, {"/media/b/Backup", "Backup"}}, {"F1", "Backup"}},
        {"two day folders", {{"/media/a/Day 1/F1", "F1"}, {"/media/a/Day 2/F1", "F1"}}, {"Day 1/F1", "Day 2/F1"}},
        {"alike but for case", {{"/media/a/Day 1/f1", "f1"}, {"/media/a/Day 2/F1", "F1"}}, {"Day 1/f1", "Day 2/F1"}},
        {"same parents, other drives",
         {{"/media/a/Shoot/F1", "F1"}, {"/media/b/Shoot/F1", "F1"}},
         {"a/Shoot/F1", "b/Shoot/F1"}},
        {"drives by their labels",
         {{"/media/u/UNTITLED", "UNTITLED"}, {"/media/u/UNTITLED1", "UNTITLED"}},
         {"UNTITLED (/media/u/UNTITLED)", "UNTITLED (/media/u/UNTITLED1)"}},
        {"one destination", {{"/media/a/F1", "F1"}}, {"F1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(told_apart_names(c.destinations), c.names);
    }
}

}  // namespace
}  // namespace reelwarden::ingest
