/*
 * Reports physical memory as page count times page size, and hands free heap memory back to the
 * system.
 */
#include "platform/memory.h"

#include <malloc.h>
#include <unistd.h>

namespace reelwarden::platform {

std::optional<std::uint64_t> physical_memory_bytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 on failure, which the unsigned casts below would turn into a huge number.
    if (pages <= 0 || page_size <= 0) return std::nullopt;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

void return_free_memory() { malloc_trim(0); }

}  // namespace reelwarden::platform
