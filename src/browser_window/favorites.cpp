/*
 * Orders folder paths by a lower-cased key taken from each path's last name, computed once per
 * path before the sort.
 */
#include "browser_window/favorites.h"

#include <algorithm>

#include "platform/unicode_case.h"

namespace reelwarden::browser_window {

namespace {

std::string sort_name(const std::filesystem::path& path) {
    std::filesystem::path name = path.filename();
    // "/a/b/" has an empty filename, so its parent "/a/b" supplies "b"; for "/" the parent is "/"
    // again and the name stays empty.
    if (name.empty()) name = path.parent_path().filename();  // a trailing separator
    if (name.empty() || name == "." || name == "..") return {};
    return platform::unicode::to_lower(name.string());
}

}  // namespace

std::vector<std::filesystem::path> favorites_in_shown_order(std::vector<std::filesystem::path> favorites,
                                                            bool descending) {
    std::vector<std::pair<std::string, std::filesystem::path>> named;
    for (auto& path : favorites) named.emplace_back(sort_name(path), std::move(path));
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::filesystem::path> shown;
    for (auto& entry : named) shown.push_back(std::move(entry.second));
    // Reversing after the stable sort turns equal names round too: "/a/x" stored before "/b/X"
    // comes after it when descending.
    if (descending) std::reverse(shown.begin(), shown.end());
    return shown;
}

}  // namespace reelwarden::browser_window
