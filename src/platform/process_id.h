#pragma once
// Processes by their id: this one's, and whether another still runs.
#include <cstdint>

namespace reelwarden::platform {
// The running process's id, as the system's process list shows it.
std::uint32_t current_process_id();

// Whether a process of this id runs on this system now, also one of another user.
bool process_running(std::uint32_t id);
}
