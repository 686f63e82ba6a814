#pragma once
// What the Windows implementations share: UTF-16 at the system boundary, long paths, error texts, handles.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_time.h"

namespace reelwarden::platform::win32 {

std::wstring utf16(std::string_view utf8);
std::string utf8(std::wstring_view utf16);

// The path a "\\?\" or "\\.\" prefixed one names, which std::filesystem would split into "\", "?" and the
// rest: "\\?\Z:\card" and "\\.\Z:\card" are "Z:\card", "\\?\UNC\server\share" is "\\server\share" (either
// with "/" too). A volume's "\\?\Volume{...}" path and a device ("\\.\E:", "\\.\PhysicalDrive1") have no other
// form and stay; any other path is returned as it is.
std::filesystem::path unprefixed(const std::filesystem::path& path);

// The network share a path lies on, "\\server\share", from "\\server\share\...", "\\?\UNC\server\share\..." or
// "//server/share/..."; none for any other path. std::filesystem reads such a path as one below the root of
// the working drive ("\", then "server"), so every path of the platform layer is read through this first.
std::optional<std::wstring> share_of(const std::filesystem::path& path);

// The path made absolute against the working folder, with backslashes, "." and ".." taken away by their
// text; a "\\?\" prefixed path is first read as the path it names (unprefixed), and a share's path stays on
// the share ("\\server" alone stays as it is, never a folder of the working drive). Unlike the system's own
// resolution it keeps every name as it is: a trailing dot or space is part of the name.
std::filesystem::path full_path(const std::filesystem::path& path);

// What a full path starts from, which has nothing above it: its drive's root ("C:\"), its share
// ("\\server\share"), a volume or device ("\\?\Volume{...}", "\\.\E:"); "\\server" alone is its own.
std::filesystem::path root_of(const std::filesystem::path& full);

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
