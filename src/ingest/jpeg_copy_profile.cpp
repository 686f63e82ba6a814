#include "ingest/jpeg_copy_profile.h"

#include "base/logging.h"
#include "color/profiles.h"

namespace reelwarden::ingest {

color::DefaultProfile jpeg_copy_profile(const settings::ColorSettings& color) {
    color::ResolvedDefault resolved = color::resolve_default_color_profile(color);
    // Preferences shows why; the log keeps it with the ingest whose copies take the built-in instead.
    if (resolved.warning) base::logging::get("reelwarden::ingest")->warn("{}", *resolved.warning);
    return std::move(resolved.profile);
}

}  // namespace reelwarden::ingest
