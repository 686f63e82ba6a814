/*
 * Decides by whole components whether one path lies under another, so "/cards/a" is not within
 * "/card". path_within only asks whether rest_within found a remainder, and both compare names
 * through same_name.
 */
#include "platform/path_within.h"

#include "base/utf8_path.h"
#include "platform/file_names.h"
#include "platform/unicode_case.h"

namespace reelwarden::platform {

std::string name_key(std::string_view name) { return names_ignore_case ? unicode::to_lower(name) : std::string(name); }

namespace {

bool same_name(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (!names_ignore_case) return a == b;
    return name_key(base::utf8_path(a)) == name_key(base::utf8_path(b));
}

}  // namespace

bool path_within(const std::filesystem::path& path, const std::filesystem::path& folder) {
    return rest_within(path, folder).has_value();
}

std::optional<std::filesystem::path> rest_within(const std::filesystem::path& path,
                                                 const std::filesystem::path& folder) {
    auto at = path.begin();
    for (const std::filesystem::path& part : folder) {
        if (part.empty()) continue;  // a trailing separator
        // A path that ends before the folder does lies above it, not within.
        if (at == path.end() || !same_name(*at, part)) return std::nullopt;
        ++at;
    }
    std::filesystem::path rest;
    // Equal paths leave nothing to join and give an empty path, which is still a match.
    for (; at != path.end(); ++at) rest /= *at;
    return rest;
}

}  // namespace reelwarden::platform
