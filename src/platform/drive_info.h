#pragma once
// What the system tells about the volume that holds a folder, for the drive-health check.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/volumes.h"

namespace reelwarden::platform {

struct DriveFacts {
    std::filesystem::path mount_point{};
    std::string source{};                                 // as mounted: "/dev/sdb1", "nas:/media", "//nas/media"
    std::string mounted_type{};                           // "ext4", "vfat", "fuseblk", "nfs4", "fuse.sshfs"
    VolumeIdentity identity{};                            // only for volumes on a block device
    std::optional<std::filesystem::path> sysfs_device{};  // the disk's folder in the device tree
    bool operator==(const DriveFacts&) const = default;
};

// None when `folder` does not exist or its mount cannot be found.
std::optional<DriveFacts> drive_facts(const std::filesystem::path& folder);

}  // namespace reelwarden::platform
