#include "platform/graphics_device.h"

namespace reelwarden::platform {

// Direct3D brings its own fast software device where there is no GPU: nothing to choose.
bool graphics_device_present() { return true; }

}  // namespace reelwarden::platform
