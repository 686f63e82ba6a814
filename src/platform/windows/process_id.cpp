#include "platform/process_id.h"

#include <windows.h>

namespace reelwarden::platform {
std::uint32_t current_process_id() { return GetCurrentProcessId(); }
}  // namespace reelwarden::platform
