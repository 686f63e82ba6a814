#pragma once
// What the Windows implementations share: UTF-16 at the system boundary, long paths, error texts, handles.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/file_time.h"

namespace reelwarden::platform::win32 {

std::wstring utf16(std::string_view utf8);
std::string utf8(std::wstring_view utf16);

// The path a "\\?\" prefixed one names, which std::filesystem would split into "\", "?" and the rest:
// "\\?\Z:\card" is "Z:\card", "\\?\UNC\server\share" is "\\server\share" (either with "/" too). A
// volume's "\\?\Volume{...}" path has no other form and stays; any other path is returned as it is.
std::filesystem::path unprefixed(const std::filesystem::path& path);

// The path made absolute against the working folder, with backslashes, "." and ".." taken away by their
// text; a "\\?\" prefixed path is first read as the path it names (unprefixed). Unlike the system's own
// resolution it keeps every name as it is: a trailing dot or space is part of the name.
std::filesystem::path full_path(const std::filesystem::path& path);

// The path as the wide Win32 calls take it: the full path with the "\\?\" prefix, always, so the system
// opens the names as they are (a trailing dot or space kept, CON.jpg a file, not a device) and a long path
// is never cut.
std::wstring system_path(const std::filesystem::path& path);

// The system's message for a Win32 error code, then " (os error N)".
std::string error_text(DWORD code);

// Kernel handles keep only 32 significant bits, so the descriptors of the shared headers can carry them;
// INVALID_HANDLE_VALUE becomes -1.
inline int descriptor_of(HANDLE handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)); }
inline HANDLE handle_of(int descriptor) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(descriptor)); }

// FILETIME counts the same 100-ns units since 1601 as FileTime.
inline base::FileTime file_time_of(const FILETIME& time) {
    return (static_cast<base::FileTime>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}
inline base::FileTime file_time_of(const LARGE_INTEGER& time) { return static_cast<base::FileTime>(time.QuadPart); }
inline FILETIME filetime_of(base::FileTime time) {
    return FILETIME{static_cast<DWORD>(time & 0xFFFFFFFFu), static_cast<DWORD>(time >> 32)};
}

}  // namespace reelwarden::platform::win32
