/*
 * Converts a file-clock time to the system clock and counts nanoseconds from its epoch.
 */
#include "base/unix_nanos.h"

#include <chrono>

namespace reelwarden::base {

std::uint64_t unix_nanos(std::filesystem::file_time_type time) {
    const auto since_epoch = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::file_clock::to_sys(time).time_since_epoch());
    // A negative count would wrap to a huge unsigned number.
    return since_epoch.count() < 0 ? 0 : static_cast<std::uint64_t>(since_epoch.count());
}

}  // namespace reelwarden::base
