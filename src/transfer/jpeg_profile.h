#pragma once
// The colour profile a JPEG copy receives. The Windows build has no colour management (lcms2): there every
// JPEG is copied as it is, and the answer says why.
#include <expected>
#include <string>
#include <string_view>

#include "color/default_profile.h"

namespace reelwarden::transfer {

// The JPEG with the profile that `profile` chooses for it; error: why it gets none.
std::expected<std::string, std::string> jpeg_with_profile(std::string_view jpeg, const color::DefaultProfile& profile);

}  // namespace reelwarden::transfer
