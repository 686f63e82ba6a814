#pragma once
// What the system tells about the volume that holds a folder, for the drive-health check.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/volumes.h"

namespace reelwarden::platform {

// The bus a disk hangs on, where the system names it outright; Other for a bus without a name of its own.
enum class DiskBus { Usb, CardSlot, Nvme, Sata, Virtual, Other };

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
    unsigned bus_number = 0;       // Windows: the driver's number of the bus, which is all an Other bus has
    // The disk hangs below a port the system marks as external (a Thunderbolt or USB4 enclosure), which is
    // what tells an NVMe drive on a cable from the one inside the computer.
    bool external = false;
    bool operator==(const DriveFacts&) const = default;
};

// None when `folder` does not exist or its mount cannot be found.
std::optional<DriveFacts> drive_facts(const std::filesystem::path& folder);

}  // namespace reelwarden::platform
