#pragma once
// Moving a file into the desktop's bin (the Trash here), one file per call.
#include <expected>
#include <filesystem>
#include <string>

namespace reelwarden::desktop {

// A file of the home volume goes to the user's own bin, one on another volume to that volume's; the error
// is the bin service's description. Safe on any thread.
std::expected<void, std::string> move_to_trash(const std::filesystem::path& file);

}  // namespace reelwarden::desktop
