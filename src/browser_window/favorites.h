#pragma once
// The favourite folders as the side bar lists them.
#include <filesystem>
#include <string>
#include <vector>

namespace reelwarden::browser_window {

// By the lower-cased final name (a path without one, such as the root, sorts as the empty name), keeping
// the stored order among equal names; reversed when descending.
std::vector<std::filesystem::path> favorites_in_shown_order(std::vector<std::filesystem::path> favorites,
                                                            bool descending);

}  // namespace reelwarden::browser_window
