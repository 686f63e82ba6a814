#pragma once
// The primary destinations the Ingest window offers again: the one an ingest starts with comes first,
// listed once, and the list keeps the most recent thirty.
#include <cstddef>
#include <filesystem>
#include <vector>

#include "settings/stored_path.h"

namespace reelwarden::ingest_window {

inline constexpr std::size_t max_recent_destinations = 30;

// `recents` with `destination` put first, an earlier entry naming the same folder dropped, and the
// oldest beyond max_recent_destinations dropped.
void remember_destination(std::vector<settings::StoredPath>& recents, const std::filesystem::path& destination);

}  // namespace reelwarden::ingest_window
