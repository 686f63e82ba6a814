/*
 * Converts a byte count to whole MiB, rounded down, with a fallback and a cap.
 */
#include "base/system_memory.h"

namespace reelwarden::base {

std::int32_t memory_mib_for_display(std::optional<std::uint64_t> bytes) {
    constexpr std::uint64_t fallback = 8ULL << 30;
    const std::uint64_t total = (bytes && *bytes != 0) ? *bytes : fallback;
    // 2^51 bytes are 2^31 MiB, one more than the largest signed 32-bit number.
    if (total >= (1ULL << 51)) return 2'147'483'647;
    return static_cast<std::int32_t>(total >> 20);
}

}  // namespace reelwarden::base
