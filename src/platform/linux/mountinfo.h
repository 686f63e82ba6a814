#pragma once
// Reading /proc/self/mountinfo and deciding which mounts are the system's own. Linux only.
#include <filesystem>
#include <optional>
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace reelwarden::platform::linux_mounts {

struct MountInfoEntry {
    unsigned major = 0;
    unsigned minor = 0;
    std::string root;  // the folder of the file system that is mounted ("/" for all of it)
    std::filesystem::path mount_point;
    std::string fs_type;  // "ext4", "vfat", "fuseblk", "fuse.sshfs"
    std::string source;   // "/dev/sdb1", "nas:/export", "//nas/media"
    bool operator==(const MountInfoEntry&) const = default;
};

// One entry per well-formed line, in the file's order (mount order); malformed lines are skipped.
std::vector<MountInfoEntry> parse_mountinfo(std::string_view text);

// The mounts of this process now; empty when the file cannot be read.
std::vector<MountInfoEntry> read_mountinfo();

// The root file system and the system's own mounts (proc, sys, dev, run, boot, snap, /usr, /var, /home and
// the like), never offered as volumes. Removable media under /media, /mnt and /run/media are not.
bool is_system_mount_point(const std::filesystem::path& mount_point);

// The device number of a block device node ("/dev/sdb1"); none for anything else ("nas:/media", "tmpfs").
std::optional<dev_t> block_device_number(const std::string& source);

// The sysfs folder of the whole disk that holds a block device (a partition's parent).
std::optional<std::filesystem::path> sysfs_disk_of(dev_t device);

// Whether a device folder of sysfs lies below a device the kernel marks "removable": a PCI device behind a
// port that faces outside the computer (Thunderbolt, USB4) is marked so, one inside it "fixed".
bool sysfs_below_external_port(const std::filesystem::path& device);

// Names in /dev/disk/by-label escape bytes as \xHH ("My\x20Card").
std::string decode_hex_escapes(std::string_view name);

}  // namespace reelwarden::platform::linux_mounts
