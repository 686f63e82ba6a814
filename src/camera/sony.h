#pragma once
// Sony cards keep a metadata file beside each clip (C0001.MP4 and C0001M01.XML).
#include <expected>
#include <filesystem>
#include <vector>

#include "camera/card_scan.h"

namespace reelwarden::camera {

// After `folder` was scanned into files[first_new..]: adds each clip's "<stem>M01.XML" (matched without
// regard to ASCII case) with the clip's kind, and gives every clip and sidecar the clip's stem as group.
std::expected<void, CardScanError> pair_sony_clip_sidecars(const std::filesystem::path& folder,
                                                           std::vector<CardFile>& files, std::size_t first_new);

}  // namespace reelwarden::camera
