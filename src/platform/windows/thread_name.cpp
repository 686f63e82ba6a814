#include "platform/thread_name.h"

#include "platform/windows/win32.h"

namespace reelwarden::platform {

// Cut to the same 15 bytes as on Linux, so both systems show the same names. SetThreadDescription is looked
// up at run time: the mingw headers do not declare it, and older systems lack it.
void set_current_thread_name(std::string_view name) {
    using Describe = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto describe = reinterpret_cast<Describe>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (describe) describe(GetCurrentThread(), win32::utf16(name.substr(0, 15)).c_str());
}

}  // namespace reelwarden::platform
