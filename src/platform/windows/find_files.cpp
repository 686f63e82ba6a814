#include "platform/windows/find_files.h"

#include <string_view>

#include "platform/windows/win32.h"

namespace reelwarden::platform::win32 {

std::expected<std::vector<WIN32_FIND_DATAW>, DWORD> find_files(const std::filesystem::path& folder) {
    std::wstring pattern = system_path(folder);
    if (!pattern.ends_with(L'\\')) pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    std::vector<WIN32_FIND_DATAW> entries;
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) return std::unexpected(error);
        // Not even "." in it: a drive's empty root. The system may answer so for a folder that is not there
        // too (Wine does for one named "\\.\Z:\card"), which is never taken for an empty one.
        const DWORD attributes = GetFileAttributesW(system_path(folder).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return std::unexpected(GetLastError());
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::unexpected(static_cast<DWORD>(ERROR_DIRECTORY));
        return entries;
    }
    DWORD error = ERROR_SUCCESS;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") entries.push_back(found);
    } while (FindNextFileW(search, &found));
    error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) return std::unexpected(error);
    return entries;
}

}  // namespace reelwarden::platform::win32
