#pragma once
// One folder's entries as FindFirstFileExW reports them, without "." and "..".
#include <windows.h>

#include <expected>
#include <filesystem>
#include <vector>

namespace reelwarden::platform::win32 {

// Error: the Win32 error code; a folder with no entries at all is an empty list.
std::expected<std::vector<WIN32_FIND_DATAW>, DWORD> find_files(const std::filesystem::path& folder);

// A symbolic link or a junction, which callers never follow.
inline bool is_link(const WIN32_FIND_DATAW& found) {
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK || found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

}  // namespace reelwarden::platform::win32
