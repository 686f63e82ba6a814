#pragma once
// The Licences list as a search leaves it, and what the detail pane shows of one entry.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "about_window/licence_entries.h"

namespace reelwarden::about_window {

struct LicenceListRow {
    std::string count;    // component count of a licence entry, else empty
    std::string heading;  // above the first row of each kind, else empty
    std::string id;
    std::string licence;
    std::string name;
    bool operator==(const LicenceListRow&) const = default;
};

// The search text without white space at its ends, lower-cased.
std::string licence_search_needle(std::string_view search_text);

// Distinct component strings over every text of every licence (the toolkit's own not counted).
std::size_t distinct_component_count(const LicenceNotices& notices);

// The rows of the entries that match `search_text`, in entry order, each kind headed once.
std::vector<LicenceListRow> licence_rows(const std::vector<LicenceEntry>& entries, const LicenceNotices& notices,
                                         std::string_view search_text);

// The detail pane shows this many component names until all are asked for.
inline constexpr std::size_t shown_components_limit = 8;

struct LicenceDetail {
    std::int32_t variant = 0;
    std::string title;
    std::string description;
    std::vector<std::string> components;  // those shown
    std::size_t more_count = 0;           // those not shown
    bool all_components_shown = false;    // asked for all, and more than the limit
    std::string text;                     // reflowed
    std::string note;
    bool operator==(const LicenceDetail&) const = default;
};

LicenceDetail licence_detail(const LicenceEntry& entry, bool show_all_components);

}  // namespace reelwarden::about_window
