#pragma once
// The open contact sheets of the last session and the metadata templates, as the settings hold them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "settings/stored_path.h"

namespace reelwarden::settings {

// The contact sheets that were open, for "Restore contact sheets from last session".
struct Session {
    std::vector<StoredPath> folders;  // in tab order
    std::optional<StoredPath> active;
    bool operator==(const Session&) const = default;
};

// Metadata written into the XMP sidecar of each ingested photo, by metadata field key.
struct MetadataTemplate {
    std::map<std::string, std::string> fields;
    bool operator==(const MetadataTemplate&) const = default;
};

// The field history: per metadata field key the values entered recently, most recent first.
using RecentValues = std::map<std::string, std::vector<std::string>>;

}  // namespace reelwarden::settings
