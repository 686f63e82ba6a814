#pragma once
// Sony cards keep a metadata file beside each clip (C0001.MP4 and C0001M01.XML).
#include <expected>
#include <filesystem>
#include <vector>

#include "camera/card_scan.h"

namespace reelwarden::camera {

// After `folder` was scanned into scan.files[first_new..]: adds each clip's "<stem>M01.XML" (matched
// without regard to ASCII case) with the clip's kind, and gives every clip and sidecar the clip's stem as
// group. The sidecar of any clip of the folder, wanted or not, is no file left behind.
std::expected<void, CardScanError> pair_sony_clip_sidecars(const std::filesystem::path& folder, CardScan& scan,
                                                           std::size_t first_new);

}  // namespace reelwarden::camera
