#include "platform/mount_presence.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reelwarden::platform {
namespace {

bool kernel_lists_block_device(std::uint32_t major, std::uint32_t minor) {
    const std::string node = fmt::format("/sys/dev/block/{}:{}", major, minor);
    return ::access(node.c_str(), F_OK) == 0;
}

// The device and mount of the path, without asking whether the kernel lists its block device.
std::optional<MountPresence> device_and_mount(const std::filesystem::path& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_MNT_ID, &info) != 0) return std::nullopt;
    MountPresence presence{path, info.stx_dev_major, info.stx_dev_minor, 0, false};
    if (info.stx_mask & STATX_MNT_ID) presence.mount_id = info.stx_mnt_id;
    return presence;
}

}  // namespace

std::optional<MountPresence> mount_presence(const std::filesystem::path& path) {
    auto presence = device_and_mount(path);
    if (presence) presence->block_device = kernel_lists_block_device(presence->device_major, presence->device_minor);
    return presence;
}

// Asked before every copy: the block device is looked up only for a volume that has one.
bool still_present(const MountPresence& presence) {
    const auto now = device_and_mount(presence.path);
    if (!now) return false;
    if (now->device_major != presence.device_major || now->device_minor != presence.device_minor) return false;
    if (presence.mount_id != 0 && now->mount_id != presence.mount_id) return false;
    return !presence.block_device || kernel_lists_block_device(presence.device_major, presence.device_minor);
}

}  // namespace reelwarden::platform
