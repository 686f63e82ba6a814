/*
 * Gives this process's id and tells whether a given id belongs to a running process.
 */
#include "platform/process_id.h"

#include <windows.h>

namespace reelwarden::platform {

std::uint32_t current_process_id() { return GetCurrentProcessId(); }

bool process_running(std::uint32_t id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;  // it runs, under another account
    DWORD code = 0;
    // An ended process can still be opened while someone holds a handle to it, so its exit code
    // decides.
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

}  // namespace reelwarden::platform
