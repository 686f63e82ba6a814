/*
 * Words an errno value and keeps its number, as in "No such file or directory (os error 2)".
 */
#include <cstring>
#include <fmt/format.h>

#include "platform/file_ops.h"

namespace reelwarden::platform {

std::string os_error_text(int error_number) {
    return fmt::format("{} (os error {})", std::strerror(error_number), error_number);
}

}  // namespace reelwarden::platform
