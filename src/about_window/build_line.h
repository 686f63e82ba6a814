#pragma once
// The line that names the running build: "v1.4.0 · 3f9c2ab · 26-12-2026".
#include <string>
#include <string_view>

namespace reelwarden::about_window {

// The version part always; the commit and the date only when they are not empty.
std::string build_line(std::string_view version, std::string_view commit, std::string_view date);

// This build's line, from the values fixed when it was built.
std::string build_line();

// The year this program was built, for the copyright line.
std::string_view build_year();

}  // namespace reelwarden::about_window
