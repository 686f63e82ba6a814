#pragma once
#include <filesystem>
#include <string_view>

namespace reelwarden {

// A folder or file path as the settings hold it. It is a std::filesystem::path for every use, but two
// stored paths compare as paths, not as text: either separator, repeated and trailing separators and
// "." names do not count, ".." stays, and a drive letter compares without regard to case.
struct StoredPath : std::filesystem::path {
    StoredPath() = default;
    StoredPath(std::filesystem::path path) : std::filesystem::path(std::move(path)) {}
    StoredPath(const char* text) : std::filesystem::path(text) {}
    StoredPath(std::string text) : std::filesystem::path(std::move(text)) {}

    friend bool operator==(const StoredPath& a, const StoredPath& b) { return same_path(a.native(), b.native()); }
    friend bool operator==(const StoredPath& a, const std::filesystem::path& b) {
        return same_path(a.native(), b.native());
    }

    // The comparison itself; reads no files and allocates nothing.
    static bool same_path(std::string_view a, std::string_view b);
};

}  // namespace reelwarden
