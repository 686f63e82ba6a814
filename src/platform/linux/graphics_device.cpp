/*
 * Tells whether this process may read and write a graphics device node, trying the NVIDIA control
 * node first and then the DRM nodes in the dri folder.
 */
#include "platform/graphics_device.h"

#include <unistd.h>

#include <string_view>
#include <system_error>

namespace reelwarden::platform {
namespace {

bool usable(const std::filesystem::path& node) { return access(node.c_str(), R_OK | W_OK) == 0; }

}  // namespace

bool graphics_device_present_under(const std::filesystem::path& devices) {
    if (usable(devices / "nvidiactl")) return true;
    std::error_code error;
    // A missing or unreadable dri folder sets error instead of throwing, so the loop ends and the
    // answer is false.
    for (std::filesystem::directory_iterator entry(devices / "dri", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::string_view view(name);
        if ((view.starts_with("renderD") || view.starts_with("card")) && usable(entry->path())) return true;
    }
    return false;
}

bool graphics_device_present() { return graphics_device_present_under("/dev"); }

}  // namespace reelwarden::platform
