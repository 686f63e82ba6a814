#include "platform/executable_path.h"

#include <windows.h>

#include <string>

namespace reelwarden::platform {
namespace {

std::optional<std::filesystem::path> file_of(HMODULE module) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) return std::filesystem::path(buffer.substr(0, length));
        buffer.resize(buffer.size() * 2);  // cut at the buffer's end: a long path
    }
}

}  // namespace

std::optional<std::filesystem::path> executable_path() { return file_of(nullptr); }

std::optional<std::filesystem::path> module_path_of(const void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return std::nullopt;
    return file_of(module);
}

std::optional<std::filesystem::path> find_on_search_path(const std::filesystem::path& name) {
    if (name.empty() || name.has_parent_path()) return std::nullopt;
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = SearchPathW(nullptr, name.c_str(), L".exe", static_cast<DWORD>(buffer.size()),
                                         buffer.data(), nullptr);
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) return std::filesystem::path(buffer.substr(0, length));
        buffer.resize(length);
    }
}

}  // namespace reelwarden::platform
