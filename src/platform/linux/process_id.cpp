#include "platform/process_id.h"

#include <cerrno>
#include <climits>
#include <signal.h>
#include <unistd.h>

namespace reelwarden::platform {

std::uint32_t current_process_id() { return static_cast<std::uint32_t>(::getpid()); }

bool process_running(std::uint32_t id) {
    // 0 and ids past the signed range would name process groups.
    if (id == 0 || id > static_cast<std::uint32_t>(INT_MAX)) return false;
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

}  // namespace reelwarden::platform
