/*
 * Finds which mount a folder lies on and gathers facts about the drive behind it. The folder is
 * first resolved through its links, then matched against the mount table by device number and
 * path. A source with a block device number also gets its volume identity, disk and external flag.
 */
#include "platform/drive_info.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/linux/mountinfo.h"

namespace reelwarden::platform {
namespace {

namespace fs = std::filesystem;

// Counts whole path components, so /mnt/card does not hold /mnt/card2. For /mnt/usb/a in /mnt/usb
// the result is 3, the root counting as one; 0 means not inside.
std::size_t prefix_length(const fs::path& path, const fs::path& folder) {
    std::size_t count = 0;
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p, ++count)
        if (p == path.end() || *p != *f) return 0;
    return count;
}

}  // namespace

std::optional<DriveFacts> drive_facts(const fs::path& folder) {
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    struct stat info {};
    if (error || stat(real.c_str(), &info) != 0) return std::nullopt;

    // The innermost mount that holds the folder and carries its device number (as df finds it).
    std::optional<linux_mounts::MountInfoEntry> best;
    std::size_t best_length = 0;
    for (auto& entry : linux_mounts::read_mountinfo()) {
        if (makedev(entry.major, entry.minor) != info.st_dev) continue;
        const std::size_t length = prefix_length(real, entry.mount_point.lexically_normal());
        // On equal lengths the later entry wins.
        if (length > 0 && length >= best_length) {
            best_length = length;
            best = std::move(entry);
        }
    }
    if (!best) return std::nullopt;

    DriveFacts facts{.mount_point = best->mount_point, .source = best->source, .mounted_type = best->fs_type};
    if (const auto device = linux_mounts::block_device_number(best->source)) {
        facts.identity = identify_volume(best->source);
        facts.disk_device = linux_mounts::sysfs_disk_of(*device);
        facts.external = facts.disk_device && linux_mounts::sysfs_below_external_port(*facts.disk_device);
    }
    return facts;
}

}  // namespace reelwarden::platform
