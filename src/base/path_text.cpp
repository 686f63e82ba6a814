/*
 * Names, joins and compares paths by their components. The display names and paths_equal share one
 * filtered list of components, while relative_text walks the path's own components, so a "."
 * counts as a name there. No ".." is folded away: "a/../b" and "b" stay different paths.
 */
#include "base/path_text.h"

#include <optional>
#include <vector>

#include "base/escaped_name.h"
#include "base/text.h"
#include "base/utf8_path.h"

namespace reelwarden::base {
namespace {

// The components that count: the root, then every name but "." (a first "." stays).
std::vector<std::string> components(const std::filesystem::path& path) {
    std::vector<std::string> parts;
    for (const auto& part : path) {
        const std::string name = utf8_path(part);
        // A trailing separator gives an empty part. Only a leading "." is kept, so "a/./b" equals
        // "a/b" but "./a" does not equal "a".
        if (name.empty() || (name == "." && !parts.empty())) continue;
        parts.push_back(name);
    }
    return parts;
}

// The last component, unless the path ends in the root or "..".
std::optional<std::string> last_name(const std::filesystem::path& path) {
    auto parts = components(path);
    if (parts.empty() || parts.back() == ".." || parts.back() == "/") return std::nullopt;
    return std::move(parts.back());
}

}  // namespace

std::string path_join_text(std::string_view prefix, std::string_view key) {
    const auto first = prefix.find_first_not_of('/');
    if (first == std::string_view::npos) return std::string(key);
    const auto last = prefix.find_last_not_of('/');
    // Only the prefix's outer slashes go: "//a//b/" with "k" gives "a//b/k". The key is added
    // unchanged.
    return std::string(prefix.substr(first, last - first + 1)) + "/" + std::string(key);
}

std::string file_name_or_path(const std::filesystem::path& path) {
    const auto name = last_name(path);
    return text::to_display(name ? *name : utf8_path(path));
}

std::string escaped_file_name_or_path(const std::filesystem::path& path) {
    const auto name = last_name(path);
    return name ? escaped_name(*name) : escaped_path(path);
}

bool paths_equal(const std::filesystem::path& a, const std::filesystem::path& b) {
    return components(a) == components(b);
}

std::optional<std::string> relative_text(const std::filesystem::path& path, const std::filesystem::path& root,
                                         NameForm form) {
    auto at = path.begin();
    for (const std::filesystem::path& name : root) {
        if (name.empty()) continue;  // a trailing separator
        while (at != path.end() && at->empty()) ++at;
        // Whole names are compared, so "/media/Day 2" does not lead "/media/Day 20". A path that
        // ends before the root does gives none as well.
        if (at == path.end() || *at != name) return std::nullopt;
        ++at;
    }
    std::string text;
    for (; at != path.end(); ++at) {
        if (at->empty()) continue;
        // The slash goes between names only, so the text neither starts nor ends with a separator.
        if (!text.empty()) text += '/';
        text += form == NameForm::recorded ? record_path(*at) : utf8_path(*at);
    }
    return text;
}

}  // namespace reelwarden::base
