#pragma once
// The Metadata page's summaries of the metadata template, the field history and the ExifTool path.
#include <map>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace reelwarden::preferences_window {

// "No fields set", "1 field set", "{} fields set": the template's six fields whose trimmed value is
// not empty; other keys never count.
std::string template_fields_summary(const std::map<std::string, std::string>& fields);

struct RecentValuesSummary {
    bool has_values = false;
    std::string text;  // "No recent values", "1 recent value", "{} recent values across {} field(s)"
    bool operator==(const RecentValuesSummary&) const = default;
};
RecentValuesSummary recent_values_summary(const settings::RecentValues& recent);

// A path of more than 60 characters as its first parts, "…" and its last part; a path that cannot be
// shortened usefully (few parts, or an ".app" bundle near its end) stays whole.
std::string shortened_path_text(std::string_view path);

}  // namespace reelwarden::preferences_window
