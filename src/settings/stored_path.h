#pragma once
// Paths as the settings hold them, compared as paths.
#include <filesystem>
#include <string>
#include <string_view>
#include "base/utf8_path.h"

namespace reelwarden::settings {

// A folder or file path as the settings hold it. It is a std::filesystem::path for every use, but two
// stored paths compare as paths, not as text: either separator, repeated and trailing separators and
// "." names do not count, ".." stays, and a drive letter compares without regard to case.
struct StoredPath : std::filesystem::path {
    StoredPath() = default;
    StoredPath(std::filesystem::path path) : std::filesystem::path(std::move(path)) {}
    StoredPath(const char* text) : std::filesystem::path(base::path_from_utf8(text)) {}
    StoredPath(const std::string& text) : std::filesystem::path(base::path_from_utf8(text)) {}

    friend bool operator==(const StoredPath& a, const StoredPath& b) { return same_path(a.native(), b.native()); }
    friend bool operator==(const StoredPath& a, const std::filesystem::path& b) {
        return same_path(a.native(), b.native());
    }

    // The comparison itself, of the system's own forms of two paths; reads no files and allocates nothing.
    static bool same_path(std::string_view a, std::string_view b);
    static bool same_path(std::wstring_view a, std::wstring_view b);
};

}  // namespace reelwarden::settings
