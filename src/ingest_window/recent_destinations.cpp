/*
 * Equal entries are erased before the insert, so the folder is listed once; the cut comes last, so
 * a thirty-first entry drops off the end.
 */
#include "ingest_window/recent_destinations.h"

#include "base/path_text.h"

namespace reelwarden::ingest_window {

void remember_destination(std::vector<settings::StoredPath>& recents, const std::filesystem::path& destination) {
    std::erase_if(recents, [&](const settings::StoredPath& entry) { return base::paths_equal(entry, destination); });
    recents.insert(recents.begin(), settings::StoredPath(destination));
    if (recents.size() > max_recent_destinations) recents.resize(max_recent_destinations);
}

}  // namespace reelwarden::ingest_window
