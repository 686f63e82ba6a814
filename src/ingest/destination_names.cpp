/*
 * Gives each destination a display name, and lengthens it only when another destination's name
 * reads the same apart from ASCII case. A name that is the folder's own grows by parent folders
 * until it differs from the other's; any other name gets its whole path in brackets.
 */
#include "ingest/destination_names.h"

#include <fmt/format.h>

#include "base/escaped_name.h"
#include "base/text.h"

namespace reelwarden::ingest {
namespace {

std::vector<std::filesystem::path> components_of(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> components;
    // The root is left out, and the empty last component that a trailing slash leaves is skipped,
    // so that back() is the folder's own name.
    for (const auto& component : folder.lexically_normal().relative_path())
        if (!component.empty()) components.push_back(component);
    return components;
}

std::filesystem::path last_components(const std::vector<std::filesystem::path>& components, std::size_t count) {
    std::filesystem::path tail;
    // The clamp keeps the unsigned subtraction from wrapping: 2 components with a count of 5 start
    // at index 0.
    for (std::size_t i = components.size() - std::min(count, components.size()); i < components.size(); ++i)
        tail /= components[i];
    return tail;
}

bool named_by_folder(const DiskDestination& destination, const std::vector<std::filesystem::path>& components) {
    return !components.empty() &&
           base::text::equal_ignoring_ascii_case(base::escaped_path(components.back()), destination.name);
}

// The name of `mine` beside `other`, whose name reads the same.
std::string apart_from(const DiskDestination& mine, const DiskDestination& other) {
    const auto components = components_of(mine.folder);
    const auto others = components_of(other.folder);
    if (!named_by_folder(mine, components) || !named_by_folder(other, others))
        return fmt::format("{} ({})", mine.name, base::escaped_path(mine.folder));
    // From the parent folder on, until the two differ; the whole path where they never do.
    for (std::size_t count = 2; count <= components.size(); ++count) {
        const auto tail = last_components(components, count);
        if (tail != last_components(others, count)) return base::escaped_path(tail);
    }
    // Reached when `mine` runs out of components first: "/F1" beside "/a/F1" has only one, so the
    // loop never runs.
    return base::escaped_path(mine.folder);
}

}  // namespace

std::vector<std::string> told_apart_names(const std::vector<DiskDestination>& destinations) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        const DiskDestination* alike = nullptr;
        // j != i keeps a destination from matching itself, and the search ends at the first match.
        for (std::size_t j = 0; j < destinations.size() && !alike; ++j)
            if (j != i && base::text::equal_ignoring_ascii_case(destinations[i].name, destinations[j].name))
                alike = &destinations[j];
        names.push_back(alike ? apart_from(destinations[i], *alike) : destinations[i].name);
    }
    return names;
}

}  // namespace reelwarden::ingest
