/*
 * Checks that RareText gives back the text it was built from, compares by content, and owns its
 * characters through copy, assignment and move.
 */
#include "base/rare_text.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace reelwarden::base {
namespace {

TEST(RareText, KeepsItsTextAndAnEmptyOneHoldsNothing) {
    for (const std::string& text : std::vector<std::string>{"", "disk full", "Ünïcode ✓", std::string(300, 'n')}) {
        SCOPED_TRACE(text);
        const RareText rare(text);
        EXPECT_EQ(rare.view(), text);
        EXPECT_EQ(rare.string(), text);
        EXPECT_EQ(rare.empty(), text.empty());
        // The same text given as a C string must compare equal to the one built from std::string.
        EXPECT_EQ(rare, RareText(text.c_str()));
    }
    EXPECT_EQ(RareText(), RareText(""));
    EXPECT_FALSE(RareText("a") == RareText("b"));
}

TEST(RareText, CopiesOwnTheirTextAndTheMovedFromIsEmpty) {
    RareText original("the file changed while it was copied");
    RareText copy = original;
    RareText assigned;
    assigned = copy;
    const RareText& same = assigned;
    // Assigning through a reference to itself must not lose the text, which the last check reads.
    assigned = same;
    // Different addresses show that the copy has its own characters.
    EXPECT_NE(copy.view().data(), original.view().data());
    const RareText moved = std::move(original);
    EXPECT_TRUE(original.empty());
    EXPECT_EQ(moved, copy);
    EXPECT_EQ(assigned.view(), "the file changed while it was copied");
}

}  // namespace
}  // namespace reelwarden::base
