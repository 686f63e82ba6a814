#pragma once
// The status row's texts: the selection summary of the active sheet and a note beside it.
#include <cstdint>
#include <optional>
#include <string>

#include "browser_window/contact_sheet.h"

namespace reelwarden::browser_window {

// "1.23 GB" from 10^9 bytes up, else "12.3 MB" (so nothing selected is "0.0 MB").
std::string selection_size_text(std::uint64_t bytes);

// "No project open", "Loading {folder}…", or "Selected: 2 of 5 (1.2 MB)  |  3 photos + 1 video + 1 audio
// |  0 unknown".
std::string selection_status(const ContactSheet* active);

// The status with a note after it.
std::string status_with_note(const std::string& status, const std::optional<std::string>& note);

// Selected items among the visible ones.
int selected_visible_count(const ContactSheet& sheet);

}  // namespace reelwarden::browser_window
