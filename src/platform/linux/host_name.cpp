/*
 * Asks the system for the host name and returns it, or the error text on failure.
 */
#include "platform/host_name.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace reelwarden::platform {

std::expected<std::string, std::string> host_name() {
    char buffer[HOST_NAME_MAX + 1] = {};
    // The last byte is held back and stays zero, so the buffer is terminated whatever the name's
    // length.
    if (gethostname(buffer, sizeof buffer - 1) != 0) return std::unexpected(std::string(std::strerror(errno)));
    return std::string(buffer);
}

}  // namespace reelwarden::platform
