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

}  // namespace

std::optional<MountPresence> mount_presence(const std::filesystem::path& path) {
    struct statx info{};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_MNT_ID, &info) != 0) return std::nullopt;
    MountPresence presence{path, info.stx_dev_major, info.stx_dev_minor, 0, false};
    if (info.stx_mask & STATX_MNT_ID) presence.mount_id = info.stx_mnt_id;
    presence.block_device = kernel_lists_block_device(presence.device_major, presence.device_minor);
    return presence;
}

bool still_present(const MountPresence& presence) {
    const auto now = mount_presence(presence.path);
    if (!now) return false;
    if (now->device_major != presence.device_major || now->device_minor != presence.device_minor) return false;
    if (presence.mount_id != 0 && now->mount_id != presence.mount_id) return false;
    return !presence.block_device || now->block_device;
}

}  // namespace reelwarden::platform
