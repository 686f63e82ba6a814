#pragma once
// How many bytes of decoded thumbnails and previews the browser keeps in memory.
#include <cstdint>
#include <optional>

namespace reelwarden::browser_window {

// A hundredth of the physical memory (8 GiB when unknown or 0) times min(percent, 100); never below 64 MiB.
std::uint64_t image_budget(std::optional<std::uint64_t> physical_memory, std::uint8_t memory_percent);

}  // namespace reelwarden::browser_window
