/*
 * Refuses every JPEG with one fixed error, looking at neither image nor profile.
 */
#include "transfer/jpeg_profile.h"

namespace reelwarden::transfer {

std::expected<std::string, std::string> jpeg_with_profile(std::string_view, const color::DefaultProfile&) {
    return std::unexpected("colour profiles are not part of this build");
}

}  // namespace reelwarden::transfer
