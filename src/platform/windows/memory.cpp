#include "platform/memory.h"

#include <windows.h>

namespace reelwarden::platform {

std::optional<std::uint64_t> physical_memory_bytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status) || status.ullTotalPhys == 0) return std::nullopt;
    return status.ullTotalPhys;
}

// The process heap gives back what it can by itself.
void return_free_memory() {}

}  // namespace reelwarden::platform
