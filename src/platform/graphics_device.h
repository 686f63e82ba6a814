#pragma once
// Whether the screen is best drawn on a graphics device or in software.
#include <filesystem>

namespace reelwarden::platform {
// Whether this machine has a graphics device the user may draw with. Without one, OpenGL is only the
// processor emulating a GPU, which costs more at start than drawing in software gains.
bool graphics_device_present();
#ifndef _WIN32
// The same, looking under `devices` in place of /dev: a render or card node of the kernel's DRM, or
// the control node of NVIDIA's own driver, readable and writable.
bool graphics_device_present_under(const std::filesystem::path& devices);
#endif
}  // namespace reelwarden::platform
