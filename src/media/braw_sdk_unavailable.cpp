#include "media/braw_sdk.h"

namespace reelwarden::media::braw_sdk {

// The vendor's library is not part of this build.
Factory* create_factory() { return nullptr; }

}  // namespace reelwarden::media::braw_sdk
