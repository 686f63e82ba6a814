#pragma once
// The session the open sheets make, and which stored folders can be opened again.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "browser_window/contact_sheet.h"
#include "settings/session.h"

namespace reelwarden::browser_window {

// The sheets' folders in tab order and the active sheet's folder (none when no sheet has that id).
settings::Session session_of(const std::vector<ContactSheet>& sheets, std::optional<std::uint32_t> active);

struct RestoreSplit {
    std::vector<std::filesystem::path> restorable;  // existing folders, in order
    std::vector<std::filesystem::path> missing;     // missing, not a folder, or unreadable
};
RestoreSplit split_restorable(const std::vector<settings::StoredPath>& folders);

}  // namespace reelwarden::browser_window
