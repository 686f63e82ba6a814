#pragma once
// The loupe's info panel for one item: titled groups of label and value rows, the same shape from
// item to item of a kind, "–" where a value is missing.
#include <string>
#include <string_view>
#include <vector>

#include "project/media_item.h"

namespace reelwarden::project {

struct InfoRow {
    std::string label;
    std::string value;
    bool operator==(const InfoRow&) const = default;
};

struct InfoGroup {
    std::string title;
    std::vector<InfoRow> rows;
    bool operator==(const InfoGroup&) const = default;
};

// Photos: Capture, Camera, Lens, Exposure, File; video: Clip, Camera, Image; audio: Recording,
// Format, Tracks (at most 32 rows).
std::vector<InfoGroup> info_rows(const MediaItem& item);

// "SONY" and "NIKON CORPORATION" become "Sony" and "Nikon Corporation"; a name with any lower-case
// letter is only trimmed.
std::string tidy_capitals(std::string_view text);

}  // namespace reelwarden::project
