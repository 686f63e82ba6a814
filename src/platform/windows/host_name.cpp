#include "platform/host_name.h"

#include "platform/windows/win32.h"

namespace reelwarden::platform {

// The NetBIOS name, as COMPUTERNAME holds it.
std::expected<std::string, std::string> host_name() {
    wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(buffer, &length)) return std::unexpected(win32::error_text(GetLastError()));
    return win32::utf8(std::wstring_view(buffer, length));
}

}  // namespace reelwarden::platform
