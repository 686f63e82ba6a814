#include "platform/mount_presence.h"

#include "platform/windows/volume_root.h"
#include "platform/windows/win32.h"

namespace reelwarden::platform {

// A drive letter outlives its medium; the volume's serial number (kept as the device) tells them apart. A share
// is there while it answers, whether or not it gives a serial number (Wine's give none).
std::optional<MountPresence> mount_presence(const std::filesystem::path& path) {
    const auto root = win32::volume_root_of(path);
    if (!root || GetFileAttributesW(win32::system_path(path).c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    const auto facts = win32::volume_facts(*root);
    if (facts) return MountPresence{.path = path, .device_major = facts->serial};
    if (win32::share_of(path)) return MountPresence{.path = path};
    return std::nullopt;
}

bool still_present(const MountPresence& presence) {
    const auto now = mount_presence(presence.path);
    return now && now->device_major == presence.device_major;
}

}  // namespace reelwarden::platform
