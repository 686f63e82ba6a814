/*
 * Builds the session record from the open sheets and sorts stored folders by whether they are
 * directories at the time of the call.
 */
#include "browser_window/session_rules.h"

#include <system_error>

namespace reelwarden::browser_window {

settings::Session session_of(const std::vector<ContactSheet>& sheets, std::optional<std::uint32_t> active) {
    settings::Session session;
    for (const ContactSheet& sheet : sheets) {
        session.folders.emplace_back(sheet.folder);
        // With no active id the comparison is false for each sheet, so session.active keeps its
        // default.
        if (active == sheet.id) session.active = settings::StoredPath(sheet.folder);
    }
    return session;
}

RestoreSplit split_restorable(const std::vector<settings::StoredPath>& folders) {
    RestoreSplit split;
    for (const settings::StoredPath& folder : folders) {
        std::error_code error;
        // The error_code overload reports a failed lookup instead of throwing, so one unreadable
        // folder lands in missing and the others are still checked.
        const bool is_folder = std::filesystem::is_directory(folder, error) && !error;
        (is_folder ? split.restorable : split.missing).push_back(folder);
    }
    return split;
}

}  // namespace reelwarden::browser_window
