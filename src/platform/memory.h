#pragma once
#include <cstdint>
#include <optional>

namespace reelwarden::platform {
// Total physical memory in bytes; none when the system does not say.
std::optional<std::uint64_t> physical_memory_bytes();
}
