#pragma once
// The colour profiles of this machine: the screen's own and the folders installed ones are in.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reelwarden::platform {

// The screen's ICC profile as the desktop publishes it (on X11 the root window's _ICC_PROFILE
// property); none when there is no display, it publishes none, or it is longer than `max_bytes`.
std::optional<std::string> display_profile_bytes(std::size_t max_bytes);

// The folders where the system and the user keep installed colour profiles, most personal first.
std::vector<std::filesystem::path> color_profile_folders();

}  // namespace reelwarden::platform
