#include "ingest/folder_within.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/file_names.h"
#include "support/folder_link.h"
#include "support/test_support.h"

namespace reelwarden::ingest {
namespace {

using testing::FolderLink;
using testing::TempDir;

TEST(LiesWithin, ByPathWhereTheFoldersAreMadeYetOrNot) {
    TempDir dir;
    std::filesystem::create_directories(dir / "card/DCIM");
    std::filesystem::create_directories(dir / "cards");
    struct Case {
        const char* inner;
        const char* outer;
        bool within;
    };
    for (const Case& c :
         {Case{"card", "card", true}, Case{"card/DCIM", "card", true}, Case{"card/not yet/made", "card", true},
          Case{"card/DCIM/../..", "card", false}, Case{"card", "card/DCIM", false}, Case{"cards", "card", false},
          Case{"cards/copies", "card", false}, Case{"new/copies", "new", true}, Case{"new2/copies", "new", false}}) {
        SCOPED_TRACE(std::string(c.inner) + " in " + c.outer);
        EXPECT_EQ(lies_within(dir / c.inner, dir / c.outer), c.within);
    }
    // Where names compare without regard to case, so do two folders that are not made yet.
    EXPECT_EQ(lies_within(dir / "NEW/copies", dir / "new"), platform::names_ignore_case);
    EXPECT_EQ(lies_within(dir / "CARD/copies", dir / "card"), platform::names_ignore_case);
#ifdef _WIN32
    // A "\\?\" prefixed path, as Windows' own programs write one, is the path it names, "/" inside or not.
    const std::wstring prefix = LR"(\\?\)";
    EXPECT_TRUE(lies_within(prefix + (dir / "card").native() + L"\\copies", dir / "card"));
    EXPECT_TRUE(lies_within(prefix + (dir / "card").native() + L"/DCIM/copies", prefix + (dir / "card").native()));
    EXPECT_FALSE(lies_within(prefix + (dir / "cards").native() + L"\\copies", dir / "card"));
#endif
}

// A folder reached through a link (on Windows a link or a junction) is the folder it leads to: a destination
// through a link into the card lies within the card, wherever the link is and whatever follows it.
TEST(LiesWithin, ThroughALinkAFolderIsTheFolderItLeadsTo) {
    TempDir dir;
    std::filesystem::create_directories(dir / "card/DCIM");
    std::filesystem::create_directories(dir / "drive");
    const FolderLink into_card(dir / "card/DCIM", dir / "linkin");
    const FolderLink to_drive(dir / "drive", dir / "card/DCIM/out");
    const FolderLink up("..", dir / "drive/up");
    for (const FolderLink* link : {&into_card, &to_drive, &up})
        if (link->refused()) GTEST_SKIP() << *link->refused();
    struct Case {
        const char* inner;
        const char* outer;
        bool within;
    };
    for (const Case& c : {Case{"linkin", "card", true}, Case{"linkin/sub", "card", true},
                          Case{"linkin/sub/new", "card/DCIM", true}, Case{"card/DCIM/out/copies", "card", false},
                          Case{"card/DCIM/out/copies", "drive", true}, Case{"drive/up/card/DCIM", "card", true},
                          Case{"card", "linkin", false}, Case{"card/DCIM/x", "linkin", true}}) {
        SCOPED_TRACE(std::string(c.inner) + " in " + c.outer);
        EXPECT_EQ(lies_within(dir / c.inner, dir / c.outer), c.within);
    }
}

}  // namespace
}  // namespace reelwarden::ingest
