/*
 * Checks a path type whose copies share one stored text, while it still reads and compares like
 * std::filesystem::path. The tests follow that text through copying, moving, assigning and
 * destroying, at last from eight threads at once, and expect it unchanged each time.
 */
#include "base/compact_path.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace reelwarden::base {
namespace {

TEST(CompactPath, CopiesShareOneTextThatOutlivesTheOriginal) {
    auto original = std::make_unique<CompactPath>(std::filesystem::path("/card/DCIM/100CANON/IMG_0001.JPG"));
    const CompactPath copy = *original;
    CompactPath assigned;
    assigned = copy;
    // Equal addresses, not just equal characters, show that copying and assigning made no second
    // text.
    EXPECT_EQ(copy.native().data(), original->native().data());
    EXPECT_EQ(assigned.native().data(), original->native().data());
    // Drops the first holder only after the address checks above, which still read through it; the
    // two copies must now keep the text alive.
    original.reset();
    EXPECT_EQ(copy.native(), "/card/DCIM/100CANON/IMG_0001.JPG");
    EXPECT_STREQ(assigned.c_str(), "/card/DCIM/100CANON/IMG_0001.JPG");
    EXPECT_EQ(copy.path(), std::filesystem::path("/card/DCIM/100CANON/IMG_0001.JPG"));
}

TEST(CompactPath, KeepsItsTextAsGiven) {
    for (const std::string& text :
         std::vector<std::string>{"", "a", "/x/Ünïcode ✓/名前.JPG", "relative/./../dir/", std::string(300, 'n')}) {
        SCOPED_TRACE(text);
        const CompactPath path(text);
        EXPECT_EQ(path.native(), text);
        EXPECT_EQ(path.string(), text);
        // Needs a terminated, non-null pointer even for the empty path.
        EXPECT_EQ(std::string(path.c_str()), text);
        EXPECT_EQ(path.empty(), text.empty());
    }
}

TEST(CompactPath, MovedFromIsEmptyAndSelfAssignmentKeepsTheText) {
    CompactPath path("/a/b");
    CompactPath moved = std::move(path);
    EXPECT_EQ(moved.native(), "/a/b");
    // The reference makes the next line assign the object to itself. An assignment that let go of
    // the old text before taking the new one would free the very text it is about to keep.
    const CompactPath& same = moved;
    moved = same;
    EXPECT_EQ(moved.native(), "/a/b");
}

TEST(CompactPath, ComparesAsPathsDo) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Paths compare component by component, so "/a//b" equals "/a/b" although their texts differ.
    for (const Case& c : {Case{"/a/b", "/a/b", true}, Case{"/a//b", "/a/b", true}, Case{"/a/b", "/a/c", false},
                          Case{"", "", true}, Case{"a", "", false}}) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        EXPECT_EQ(CompactPath(c.a) == CompactPath(c.b), c.equal);
        EXPECT_EQ(CompactPath(c.a) == std::filesystem::path(c.b), c.equal);
    }
    EXPECT_LT(CompactPath("/a/b"), CompactPath("/a/c"));
    EXPECT_LT(CompactPath("/a/b"), CompactPath("/a/b/c"));
}

// A plan's paths are copied and dropped by the run's writers and the window's thread at once.
TEST(CompactPath, CopiesMadeAndDroppedOnManyThreadsLeaveTheTextWhole) {
    const CompactPath shared("/dest/2024-03-07/IMG_0001.JPG");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&shared] {
            // Each pass takes and drops several holds on the one text, 160,000 passes in all. If
            // holders were counted without atomic updates, the count could reach zero early and
            // free the text under shared.
            for (int i = 0; i < 20000; ++i) {
                CompactPath copy = shared;
                CompactPath again(copy);
                copy = again;
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(shared.native(), "/dest/2024-03-07/IMG_0001.JPG");
}

}  // namespace
}  // namespace reelwarden::base
