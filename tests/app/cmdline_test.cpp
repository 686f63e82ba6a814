/*
 * Checks how the raw arguments become a start-up decision and how a folder given there becomes
 * absolute. Options are matched exactly and the decision works on plain strings, so no window or
 * real folder is needed.
 */
#include "app/cmdline.h"

#include <gtest/gtest.h>

using namespace reelwarden::app::cmdline;

TEST(CommandLine, StartupPrecedence) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        StartupDecision expected;
    };
    // Fields not named stay at their defaults. The stored preference applies only when neither a
    // folder nor ingest is asked for; "--about" doesn't count against it. "--open" takes whatever
    // follows: in "--open --ingest" the folder is "--ingest", and ingest is switched on as well.
    const Case cases[] = {
        {"nothing", {"rw"}, {.use_preference = true}},
        {"about alone leaves the preference", {"rw", "--about"}, {.show_about = true, .use_preference = true}},
        {"open a folder", {"rw", "--open", "/m/day1"}, {.open_folder = "/m/day1"}},
        {"open and ingest", {"rw", "--ingest", "--open", "/m"}, {.open_folder = "/m", .show_ingest = true}},
        {"open as last argument is absent", {"rw", "--open"}, {.use_preference = true}},
        {"open last with ingest", {"rw", "--ingest", "--open"}, {.show_ingest = true}},
        {"ingest beats the preference", {"rw", "--ingest"}, {.show_ingest = true}},
        {"about with ingest", {"rw", "--about", "--ingest"}, {.show_about = true, .show_ingest = true}},
        {"case matters", {"rw", "--About", "--INGEST"}, {.use_preference = true}},
        {"no equals form", {"rw", "--about=1", "--open=/m"}, {.use_preference = true}},
        {"first open counts", {"rw", "--open", "/a", "--open", "/b"}, {.open_folder = "/a"}},
        {"open followed by ingest", {"rw", "--open", "--ingest"}, {.open_folder = "--ingest", .show_ingest = true}},
        {"non-UTF-8 folder kept", {"rw", "--open", "/m/\xFF"}, {.open_folder = "/m/\xFF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decide_startup(c.args), c.expected);
    }
}

TEST(CommandLine, OptionQueries) {
    const std::vector<std::string> args{"rw", "x", "--open", "y", "--gallery"};
    // The position is that of "--open" itself, counting the program name as 0; its value sits one
    // further.
    EXPECT_EQ(args_position_open(args), (OpenPosition{true, 2}));
    EXPECT_TRUE(args_has_gallery(args));
    EXPECT_FALSE(args_has_about(args));
    EXPECT_EQ(args_position_open({"rw"}), OpenPosition{});
    // argv has type char**, so writable arrays are needed instead of string literals.
    char a0[] = "rw", a1[] = "--ingest";
    char* argv[] = {a0, a1};
    EXPECT_EQ(collect_args(2, argv), (std::vector<std::string>{"rw", "--ingest"}));
}

TEST(CommandLine, AnOpenedFolderIsMadeAbsolute) {
    struct Case {
        const char* folder;
        const char* absolute;
    };
    // The cleaning is done on the text alone: "." parts, double slashes and the final slash go,
    // but ".." stays, because if "dit" were a link, "/home/dit/.." would not be "/home". Bytes
    // that are not valid UTF-8 pass through unchanged.
    const Case cases[] = {
        {"Shoot", "/home/dit/Shoot"},
        {"./Shoot/./Day 1/", "/home/dit/Shoot/Day 1"},
        {"../Shoot", "/home/dit/../Shoot"},
        {".", "/home/dit"},
        {"/media/card/DCIM", "/media/card/DCIM"},
        {"/media//card/", "/media/card"},
        {"Caf\xC3\xA9 \xFF", "/home/dit/Caf\xC3\xA9 \xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // Compares the native strings, since path equality ignores doubled slashes and would miss
        // one left in.
        EXPECT_EQ(absolute_folder(c.folder, "/home/dit").native(), c.absolute);
    }
}
