#include "platform/executable_path.h"

#include <windows.h>

#include <string>

namespace reelwarden::platform {

std::optional<std::filesystem::path> executable_path() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) return std::filesystem::path(buffer.substr(0, length));
        buffer.resize(buffer.size() * 2);  // cut at the buffer's end: a long path
    }
}

}  // namespace reelwarden::platform
