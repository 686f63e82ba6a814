#pragma once
// Recorders of this family split a long recording into files, each created as the one before it was
// last written; such a chain is one take.
#include <expected>
#include <vector>

#include "camera/card_scan.h"

namespace reelwarden::camera {

// Sets `created` and `group` (the stem of the take's first file) on files[first_new..]. A file whose
// metadata cannot be read fails the scan.
std::expected<void, CardScanError> group_rode_takes(std::vector<CardFile>& files, std::size_t first_new);

}  // namespace reelwarden::camera
