#pragma once
// A media item of one file in a made-up folder, for the browser's rule tables.
#include <string>

#include "project/media_item.h"

namespace reelwarden::browser_window {

inline project::MediaItem item(std::string name, base::MediaKind kind = base::MediaKind::Jpeg) {
    project::MediaItem made;
    made.files = {"/shoot/" + name};
    made.kind = kind;
    return made;
}

}  // namespace reelwarden::browser_window
