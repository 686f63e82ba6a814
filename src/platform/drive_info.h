#pragma once
// What the system tells about the volume that holds a folder, for the drive-health check.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/volumes.h"

namespace reelwarden::platform {

// The bus a disk hangs on, where the system names it outright.
enum class DiskBus { Usb, CardSlot, Nvme, Sata, Virtual, Raid };

struct DriveFacts {
    std::filesystem::path mount_point{};
    std::string source{};        // as mounted: "/dev/sdb1", "nas:/media", "//nas/media"
    std::string mounted_type{};  // "ext4", "vfat", "fuseblk", "nfs4", "fuse.sshfs"
    VolumeIdentity identity{};   // only for volumes on a block device
    // The disk in the system's device tree, which its USB link is found from: on Linux its folder
    // (/sys/devices/.../block/sdb, whose path also tells the bus), on Windows its device instance ID
    // (USBSTOR\DISK&VEN_...\...).
    std::optional<std::filesystem::path> disk_device{};
    std::optional<DiskBus> bus{};  // Windows: as the disk's storage driver says it
    bool operator==(const DriveFacts&) const = default;
};

// None when `folder` does not exist or its mount cannot be found.
std::optional<DriveFacts> drive_facts(const std::filesystem::path& folder);

}  // namespace reelwarden::platform
