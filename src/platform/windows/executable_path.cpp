/*
 * Finds programs on disk: the running one, the module that holds a given address, and one named on
 * PATH. The first two share one helper that asks the system for a module's file. The search passes
 * the system only PATH's absolute folders, and a lookup that fails returns nothing.
 */
#include "platform/executable_path.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "base/utf8_path.h"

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

// The folders of PATH that are absolute. A relative one ("." or an empty entry) and the system's own search
// would look in the current folder, where anyone may have left a program of the name.
std::wstring absolute_search_folders() {
    // The first call counts the closing null and the second does not; an unset PATH gives 0 both
    // times, so no folders.
    std::wstring value(GetEnvironmentVariableW(L"PATH", nullptr, 0), L'\0');
    value.resize(GetEnvironmentVariableW(L"PATH", value.data(), static_cast<DWORD>(value.size())));
    std::wstring folders;
    for (std::size_t start = 0; start <= value.size();) {
        // Without a further semicolon the entry runs to the end: "C:\a;.;D:\b" becomes
        // "C:\a;D:\b;".
        const std::size_t end = std::min(value.find(L';', start), value.size());
        std::wstring folder = value.substr(start, end - start);
        std::erase(folder, L'"');
        if (std::filesystem::path(folder).is_absolute()) folders += folder + L';';
        start = end + 1;
    }
    return folders;
}

}  // namespace

std::optional<std::filesystem::path> executable_path() { return file_of(nullptr); }

std::optional<std::filesystem::path> module_path_of(const void* address) {
    HMODULE module = nullptr;
    // The reference count stays as it was, so no FreeLibrary is owed.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return std::nullopt;
    return file_of(module);
}

std::optional<std::filesystem::path> find_on_search_path(const std::filesystem::path& name) {
    // Only a bare name is searched for: SearchPathW ignores the folder list for a full path.
    if (name.empty() || name.has_parent_path() || name.has_root_path()) return std::nullopt;
    const std::wstring folders = absolute_search_folders();
    if (folders.empty()) return std::nullopt;
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = SearchPathW(folders.c_str(), name.c_str(), L".exe", static_cast<DWORD>(buffer.size()),
                                         buffer.data(), nullptr);
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) return std::filesystem::path(buffer.substr(0, length));
        // When the buffer is too small, the length returned includes the closing null, so the next
        // try fits.
        buffer.resize(length);
    }
}

std::filesystem::path program_file_name(std::string_view name) {
    return base::path_from_utf8(std::string(name) + ".exe");
}

}  // namespace reelwarden::platform
