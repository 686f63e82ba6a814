#include "platform/eject.h"

#include <chrono>
#include <thread>

#include "platform/run_program.h"

namespace reelwarden::platform {
namespace {

constexpr auto busy_retry_limit = std::chrono::seconds(3);
constexpr auto busy_retry_poll = std::chrono::milliseconds(200);

}  // namespace

// The device and the mount point the system lists name the volume; the caller's spelling of it is not needed.
std::expected<void, EjectError> unmount_volume(const MountedVolume& volume, const std::filesystem::path&) {
    // udisks unmounts as the desktop does and can then cut the drive's power; without it (no daemon,
    // not installed) the plain unmount still makes the volume safe to remove.
    const auto unmounted = run_program({"udisksctl", "unmount", "--no-user-interaction", "-b", volume.device});
    if (unmounted && unmounted->exit_code == 0) {
        // A drive that cannot be powered off (a disk image, a second partition still mounted) is unmounted
        // all the same, which is what keeps its data safe.
        (void)run_program({"udisksctl", "power-off", "--no-user-interaction", "-b", volume.device});
        return {};
    }
    // A volume in use for a moment, as when the volume list looks into every card every two seconds, refuses
    // the unmount only while it is read: it is tried again for a short while before the refusal counts.
    const auto give_up = std::chrono::steady_clock::now() + busy_retry_limit;
    for (;;) {
        const auto result = run_program({"umount", volume.root.string()});
        if (!result) return std::unexpected(EjectError{EjectError::Kind::not_started, result.error()});
        if (result->exit_code == 0) return {};
        if (std::chrono::steady_clock::now() >= give_up)
            return std::unexpected(EjectError{EjectError::Kind::refused, tool_message(*result)});
        std::this_thread::sleep_for(busy_retry_poll);
    }
}

}  // namespace reelwarden::platform
