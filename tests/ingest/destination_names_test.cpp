/*
 * Checks how destinations that share a name get longer names that tell them apart, returned in the
 * order of the input.
 */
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
    // Parent folders are added only as far as needed: two "F1" become "Day 1/F1" and "Day 2/F1",
    // but where "Shoot/F1" is still shared, the result is "a/Shoot/F1". Names that differ only in
    // case count as alike. Where the name is a label and not the folder's own name, the full path
    // follows in parentheses.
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
#ifndef _WIN32
        // Named as the Ingest window names them, with the bytes that are not UTF-8 escaped.
        {"folders not named in UTF-8",
         {{"/media/a/caf\xE9/F1", "F1"}, {"/media/a/caf\xE8/F1", "F1"}},
         {"caf\\xE9/F1", "caf\\xE8/F1"}},
        {"drives by their labels, not named in UTF-8",
         {{"/media/u/caf\xE9", "UNTITLED"}, {"/media/u/caf\xE8", "UNTITLED"}},
         {"UNTITLED (/media/u/caf\\xE9)", "UNTITLED (/media/u/caf\\xE8)"}},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the whole list, so a destination that needs no longer name must come back
        // unchanged.
        EXPECT_EQ(told_apart_names(c.destinations), c.names);
    }
}

}  // namespace
}  // namespace reelwarden::ingest
