#pragma once
// The labels of the folder tabs: the folder's name, made distinct by the nearest differing parent.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reelwarden::browser_window {

// One label per folder, in the same order: "A001 · Cards" and "A001 · Backup" for two folders named A001.
std::vector<std::string> tab_labels(const std::vector<std::filesystem::path>& folders);

// The tab that becomes active when the tab at `closed` of `count` closes: the one now at the same place,
// the new last one when the last closed, none when none is left.
std::optional<std::size_t> close_successor(std::size_t count, std::size_t closed);

}  // namespace reelwarden::browser_window
