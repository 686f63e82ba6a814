#include "platform/process_id.h"

#include <unistd.h>

namespace reelwarden::platform {

std::uint32_t current_process_id() { return static_cast<std::uint32_t>(::getpid()); }

}  // namespace reelwarden::platform
