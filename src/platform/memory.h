#pragma once
// The machine's physical memory, and the heap's free pages handed back to it.
#include <cstdint>
#include <optional>

namespace reelwarden::platform {
// Total physical memory in bytes; none when the system does not say.
std::optional<std::uint64_t> physical_memory_bytes();
// Hands the free pages of the process's heap back to the system, after a large piece of work whose
// working state is gone: what it freed in between the memory still held would otherwise stay resident.
void return_free_memory();
}
