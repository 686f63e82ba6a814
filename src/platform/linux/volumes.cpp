#include "platform/volumes.h"

#include <blkid/blkid.h>
#include <cstring>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include "platform/linux/mountinfo.h"

namespace reelwarden::platform {
namespace {

namespace fs = std::filesystem;
using linux_mounts::block_device_number;
using linux_mounts::MountInfoEntry;
using linux_mounts::sysfs_disk_of;

// Read-only images of the system (snaps) and optical discs are not drives one ingests to or from.
bool is_image_or_disc_type(const std::string& type) {
    return type == "squashfs" || type == "erofs" || type == "iso9660";
}

std::string read_first_line(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

bool is_removable(dev_t device) {
    const auto disk = sysfs_disk_of(device);
    if (!disk) return false;
    // A loop device is a disk image the user attached and detaches at will, as one removes a card.
    if (disk->filename().string().starts_with("loop")) return true;
    // The block layer calls an SD card in a built-in slot fixed; its card type says otherwise (soldered
    // eMMC storage says "MMC").
    if (read_first_line(*disk / "device/type") == "SD") return true;
    return read_first_line(*disk / "removable") == "1";
}

bool is_optical(dev_t device) {
    const auto disk = sysfs_disk_of(device);
    return disk && disk->filename().string().starts_with("sr");
}

std::optional<std::string> label_from_by_label(const std::string& device) {
    std::error_code error;
    const fs::path wanted = fs::canonical(device, error);
    if (error) return std::nullopt;
    for (fs::directory_iterator it("/dev/disk/by-label", error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (fs::canonical(it->path(), ignored) == wanted && !ignored)
            return linux_mounts::decode_hex_escapes(it->path().filename().string());
    }
    return std::nullopt;
}

std::optional<std::string> lookup(blkid_probe probe, const char* name) {
    const char* value = nullptr;
    std::size_t length = 0;
    if (blkid_probe_lookup_value(probe, name, &value, &length) != 0 || !value) return std::nullopt;
    return std::string(value, strnlen(value, length));
}

}  // namespace

std::vector<MountedVolume> mounted_volumes() {
    // A later mount on the same folder hides the earlier one.
    std::map<fs::path, std::size_t> last_at_point;
    const std::vector<MountInfoEntry> entries = linux_mounts::read_mountinfo();
    for (std::size_t i = 0; i < entries.size(); ++i) last_at_point[entries[i].mount_point.lexically_normal()] = i;

    std::vector<MountedVolume> volumes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MountInfoEntry& entry = entries[i];
        const fs::path root = entry.mount_point.lexically_normal();
        if (last_at_point[root] != i || linux_mounts::is_system_mount_point(root)) continue;
        if (is_image_or_disc_type(entry.fs_type)) continue;
        // Network shares, memory file systems and FUSE views without a device are not listed.
        const auto device = block_device_number(entry.source);
        if (!device || is_optical(*device)) continue;
        volumes.push_back(MountedVolume{
            .root = root,
            .device = entry.source,
            .file_system = entry.fs_type,
            .device_id = makedev(entry.major, entry.minor),
            .removable = is_removable(*device),
        });
    }
    return volumes;
}

VolumeIdentity identify_volume(const std::string& device) {
    VolumeIdentity identity;
    if (blkid_probe probe = blkid_new_probe_from_filename(device.c_str())) {
        blkid_probe_enable_superblocks(probe, 1);
        blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL | BLKID_SUBLKS_TYPE | BLKID_SUBLKS_VERSION);
        if (blkid_do_safeprobe(probe) == 0) {
            identity.label = lookup(probe, "LABEL");
            identity.type = lookup(probe, "TYPE");
            identity.version = lookup(probe, "VERSION");
        }
        blkid_free_probe(probe);
    }
    // Without read access to the device, udev's links still name the label.
    if (!identity.label) identity.label = label_from_by_label(device);
    return identity;
}

std::optional<VolumeSpace> volume_space(const fs::path& path) {
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) != 0) return std::nullopt;
    const auto bytes = [&](std::uint64_t blocks) {
        std::uint64_t product = 0;
        return __builtin_mul_overflow(blocks, static_cast<std::uint64_t>(info.f_frsize), &product) ? UINT64_MAX
                                                                                                   : product;
    };
    return VolumeSpace{.total = bytes(info.f_blocks), .free = bytes(info.f_bfree), .available = bytes(info.f_bavail)};
}

bool is_still_mounted(const fs::path& root, std::uint64_t device_id) {
    struct stat info {};
    if (stat(root.c_str(), &info) != 0 || info.st_dev != device_id) return false;
    const fs::path wanted = root.lexically_normal();
    for (const MountInfoEntry& entry : linux_mounts::read_mountinfo())
        if (entry.mount_point.lexically_normal() == wanted && makedev(entry.major, entry.minor) == device_id)
            return true;
    return false;
}

}  // namespace reelwarden::platform
