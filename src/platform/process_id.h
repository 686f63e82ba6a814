#pragma once
#include <cstdint>

namespace reelwarden::platform {
// The running process's id, as the system's process list shows it.
std::uint32_t current_process_id();
}
