#pragma once
// Whether a folder is still on the volume it was on. A Linux mount point outlives its volume (the empty
// directory stays after an unmount), so presence is decided by the device and the mount, not the name.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace reelwarden::platform {

struct MountPresence {
    std::filesystem::path path;
    std::uint32_t device_major = 0;
    std::uint32_t device_minor = 0;
    std::uint64_t mount_id = 0;  // the mount's id, as /proc/self/mountinfo lists it
    bool block_device = false;   // backed by a block device the kernel still lists
    bool operator==(const MountPresence&) const = default;
};

// None when the path's attributes cannot be read.
std::optional<MountPresence> mount_presence(const std::filesystem::path& path);

// False once the path is unreadable, lies on another device or mount, or its block device went away.
bool still_present(const MountPresence& presence);

}  // namespace reelwarden::platform
