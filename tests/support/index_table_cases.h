#pragma once
// Checks a table of the ints the windows use for an enum: every value is at its index, the index leads
// back to it, and the ints either side of the table give none.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "base/index_table.h"

namespace reelwarden::testing {

template <typename Value, std::size_t N>
void expect_indices(const char* name, const base::IndexTable<Value, N>& table,
                    const std::vector<std::pair<Value, int>>& expected) {
    SCOPED_TRACE(name);
    ASSERT_EQ(expected.size(), N) << "every value of the table is listed";
    for (const auto& [value, index] : expected) {
        SCOPED_TRACE(index);
        EXPECT_EQ(table.index_of(value), index);
        EXPECT_EQ(table.at(index), std::make_optional(value));
    }
    EXPECT_EQ(table.at(-1), std::nullopt);
    EXPECT_EQ(table.at(static_cast<int>(N)), std::nullopt);
}

}  // namespace reelwarden::testing
