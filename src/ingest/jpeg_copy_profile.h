#pragma once
// The colour profile that the colour settings give the JPEG copies of an ingest. The Windows build has no
// colour management (lcms2): there the engine copies every JPEG as it is and its log says why.
#include "color/default_profile.h"
#include "settings/sections.h"

namespace reelwarden::ingest {

// The resolved default profile; a chosen file that cannot be used is logged, and the built-in serves.
color::DefaultProfile jpeg_copy_profile(const settings::ColorSettings& color);

}  // namespace reelwarden::ingest
