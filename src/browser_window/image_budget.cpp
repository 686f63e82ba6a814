/*
 * Computes a memory limit as a share of the physical memory, with a fixed lower bound.
 */
#include "browser_window/image_budget.h"

#include <algorithm>

namespace reelwarden::browser_window {

std::uint64_t image_budget(std::optional<std::uint64_t> physical_memory, std::uint8_t memory_percent) {
    constexpr std::uint64_t floor = 64ull << 20;
    // Dividing first keeps the product from overflowing, since at most 100 hundredths are taken. 1
    // GiB at 5 percent gives 53,687,090 bytes, so the 64 MiB floor applies.
    const std::uint64_t hundredth = physical_memory && *physical_memory > 0 ? *physical_memory / 100
                                                                            : (8ull << 30) / 100;
    return std::max(hundredth * std::min<std::uint64_t>(memory_percent, 100), floor);
}

}  // namespace reelwarden::browser_window
