#pragma once
// "Save notices as text…": every notice of the program in one UTF-8 text file.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "about_window/licence_entries.h"
#include "about_window/licence_notices.h"

namespace reelwarden::about_window {

// The fixed entries' sections (the toolkit's followed by its packages), then every licence text of the
// list with the components that carry it.
std::string build_notices_text(const std::vector<LicenceEntry>& entries, const LicenceNotices& notices);

// Writes "<file>.tmp" and renames it onto the file: a failure leaves the old file as it was.
// The error is the system's description.
std::expected<void, std::string> write_notices_file(const std::filesystem::path& file, std::string_view text);

}  // namespace reelwarden::about_window
