#pragma once
// The favourite folders as the side bar lists them.
#include <filesystem>
#include <string>
#include <vector>

#include "base/index_table.h"

namespace reelwarden::browser_window {

// The side bar's sort choice, whether the names go descending: 0 ascending, 1 descending.
inline constexpr base::IndexTable favorites_descending_choices{false, true};

// By the lower-cased final name (a path without one, such as the root, sorts as the empty name), keeping
// the stored order among equal names; reversed when descending.
std::vector<std::filesystem::path> favorites_in_shown_order(std::vector<std::filesystem::path> favorites,
                                                            bool descending);

}  // namespace reelwarden::browser_window
