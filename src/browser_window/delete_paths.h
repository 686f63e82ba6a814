#pragma once
// What goes when items of a sheet are deleted: each item's files with its sidecars, and the words of the
// note that follows.
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "project/media_item.h"

namespace reelwarden::browser_window {

// The paths of the chosen items, item after item: each item's files in order, its sidecar when that is an
// existing file, then every other "<stem>.xmp" (any letter case) of its folder whose stem matches one of
// its files' stems, ignoring case. A sidecar that an item staying in the sheet still uses (a photo and a
// clip of one stem share one) is left out.
std::vector<std::filesystem::path> delete_paths(const std::vector<project::MediaItem>& items,
                                                const std::set<std::size_t>& chosen);

// "1 photo" or "{} photos": every item counts as a photo here, whatever its kind.
std::string photo_count_text(std::size_t items);

// "Moved 2 photos to the Trash" (`to_the_bin` names where they went) or "Deleted 1 photo".
std::string deleted_note(std::size_t items, bool to_bin, std::string_view to_the_bin);

}  // namespace reelwarden::browser_window
