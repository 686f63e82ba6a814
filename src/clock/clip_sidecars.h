#pragma once
// A camera's metadata file beside a clip (C0001M01.XML beside C0001.MP4) is no media of its own: it
// belongs to the clip the card scan paired it with.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "plan/plan.h"

namespace reelwarden::clock {

bool is_sidecar(const plan::ScannedFile& file);

// For each sidecar, the index of its clip: the media file of its folder with its naming key.
std::vector<std::optional<std::size_t>> clips_of_sidecars(std::span<const plan::ScannedFile> files);

}  // namespace reelwarden::clock
