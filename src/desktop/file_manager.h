#pragma once
// Showing files and folders in the desktop's file manager.
#include <expected>
#include <filesystem>
#include <string>

namespace reelwarden::desktop {

// Opens the file manager at the folder of `item` with `item` selected; without a file manager service,
// opens that folder with the desktop's default program. The error says why neither worked.
std::expected<void, std::string> reveal_in_file_manager(const std::filesystem::path& item);

// Opens `folder` in the file manager, or else with the desktop's default program.
std::expected<void, std::string> open_in_file_manager(const std::filesystem::path& folder);

}  // namespace reelwarden::desktop
