#include "ingest/jpeg_copy_profile.h"

namespace reelwarden::ingest {

// Which profile does not matter here: the engine gives no copy one, and says so.
color::DefaultProfile jpeg_copy_profile(const settings::ColorSettings&) { return color::BuiltinProfile::ProPhotoRgb; }

}  // namespace reelwarden::ingest
