#pragma once
// Mounted volumes, their labels and sizes, as the operating system reports them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reelwarden::platform {

// One mounted storage volume that is not part of the system itself.
struct MountedVolume {
    std::filesystem::path root{};  // where it is mounted
    std::string device{};          // the block device that holds it ("/dev/sdb1")
    std::string file_system{};     // as mounted ("vfat", "exfat", "fuseblk", "ext4")
    std::uint64_t device_id = 0;   // the root's device number while it is mounted
    bool removable = false;        // removable medium (card, stick) or a detachable disk image
    bool operator==(const MountedVolume&) const = default;
};

// Storage volumes mounted now, one per root, in mount order. Never fails: what cannot be read is left out.
std::vector<MountedVolume> mounted_volumes();

// What the device's own file system says about itself; each field absent when it cannot be read.
struct VolumeIdentity {
    std::optional<std::string> label{};    // raw bytes of the label; absent for an unlabelled volume
    std::optional<std::string> type{};     // "vfat", "exfat", "ntfs"
    std::optional<std::string> version{};  // "FAT32", "FAT16"
    bool operator==(const VolumeIdentity&) const = default;
};
VolumeIdentity identify_volume(const std::string& device);

struct VolumeSpace {
    std::uint64_t total = 0;      // bytes
    std::uint64_t free = 0;       // all free bytes, including those reserved for the administrator
    std::uint64_t available = 0;  // bytes this user may still write
    bool operator==(const VolumeSpace&) const = default;
};
// Sizes of the volume that holds `path`; none when they cannot be read.
std::optional<VolumeSpace> volume_space(const std::filesystem::path& path);

// A mount point outlives its volume as an empty folder, so this asks the mount table and the device
// number, not whether the folder exists.
bool is_still_mounted(const std::filesystem::path& root, std::uint64_t device_id);

}  // namespace reelwarden::platform
