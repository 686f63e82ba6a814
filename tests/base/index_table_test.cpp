/*
 * Checks a fixed table that turns a value into its position and a position back into its value, as
 * a list of choices needs. A value not in the table gives -1, and a position outside it gives an
 * empty optional.
 */
#include "base/index_table.h"

#include <gtest/gtest.h>

#include <optional>

namespace reelwarden::base {
namespace {

// Unlisted stays out of the table below, so that a lookup has something to miss.
enum class Colour { Red, Green, Blue, Unlisted };

TEST(IndexTable, GivesTheIndexOfAValueAndTheValueAtAnIndex) {
    constexpr IndexTable table{Colour::Blue, Colour::Red, Colour::Green};
    struct Case {
        Colour value;
        int index;
    };
    for (const Case& c : {Case{Colour::Blue, 0}, Case{Colour::Red, 1}, Case{Colour::Green, 2}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(table.index_of(c.value), c.index);
        EXPECT_EQ(table.at(c.index), c.value);
    }
    EXPECT_EQ(table.index_of(Colour::Unlisted), -1);
    for (const int index : {-1, 3, 1000}) EXPECT_EQ(table.at(index), std::nullopt) << index;
}

// An optional value makes "none of them" a choice of its own, like a filter's "All".
TEST(IndexTable, NoneCanBeAChoice) {
    constexpr IndexTable<std::optional<Colour>, 3> table{std::nullopt, Colour::Red, Colour::Green};
    EXPECT_EQ(table.index_of(std::nullopt), 0);
    EXPECT_EQ(table.index_of(Colour::Green), 2);
    // The result is an optional holding an optional: here the outer one is set and the inner one
    // empty, so the choice "none" differs from position 3 below, where the outer one is empty.
    EXPECT_EQ(table.at(0), std::make_optional(std::optional<Colour>()));
    EXPECT_EQ(table.at(1), std::optional<std::optional<Colour>>(Colour::Red));
    EXPECT_EQ(table.at(3), std::nullopt);
}

}  // namespace
}  // namespace reelwarden::base
