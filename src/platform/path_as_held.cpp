#include "platform/path_as_held.h"

#include <optional>
#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "platform/dir_entries.h"
#include "platform/file_io.h"
#include "platform/file_names.h"
#include "platform/path_within.h"

namespace reelwarden::platform {
namespace {

// The name of `folder`'s entry that `name` opens, as the folder lists it; none where it opens nothing.
std::optional<std::filesystem::path> spelling_in(const std::filesystem::path& folder,
                                                 const std::filesystem::path& name) {
    const std::filesystem::path listed_folder = folder.empty() ? std::filesystem::path(".") : folder;
    const auto opened = identity_of(listed_folder / name);
    const auto listing = list_dir(listed_folder);
    if (!opened || !listing) return std::nullopt;
    const std::string typed = base::utf8_path(name);
    const std::string key = name_key(typed);
    std::optional<std::filesystem::path> alike;
    for (const auto& entry : *listing) {
        if (!entry) continue;
        if (entry->name == typed) return name;
        if (!alike && name_key(entry->name) == key && identity_of(entry->path) == opened)
            alike = entry->path.filename();
    }
    return alike;
}

}  // namespace

std::filesystem::path path_as_held(const std::filesystem::path& path) {
    if (!names_ignore_case) return path;
    std::vector<std::filesystem::path> names;  // the last first
    std::filesystem::path root = path;
    for (std::filesystem::path above = parent_folder(root); above != root; above = parent_folder(root)) {
        names.push_back(root.filename());
        root = std::move(above);
    }
    // A path in a form that the folders above do not keep (a "\\?\" prefix) stays as written.
    if (!path.native().starts_with(root.native())) return path;
    std::filesystem::path held = root;
    bool listing = true;  // below a name that is not there, nothing is there to list
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        std::optional<std::filesystem::path> spelt;
        if (listing && !name->empty() && *name != "." && *name != "..") spelt = spelling_in(held, *name);
        listing = spelt.has_value();
        held /= spelt.value_or(*name);
    }
    return held;
}

}  // namespace reelwarden::platform
