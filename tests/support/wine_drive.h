#pragma once
// A drive letter that Wine maps to a folder, made and taken away through Wine's own mount manager, as its
// configuration tool does: Wine has no removable drive of its own, and one that can go is what ejecting needs.
#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace reelwarden::testing {

// Wine's request to map a letter to a folder of the host (an empty folder takes the mapping away).
struct WineUnixDrive {
    ULONG size;
    ULONG type;
    ULONG fs_type;
    DWORD serial;
    ULONGLONG unix_dev;
    WCHAR letter;
    USHORT mount_point_offset;
    USHORT device_offset;
    USHORT label_offset;
};
constexpr DWORD wine_define_unix_drive = CTL_CODE('m', 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

// Maps `letter` to `host_folder` as a drive of `type` (DRIVE_REMOVABLE, ...); with no folder, removes it.
inline bool map_wine_drive(wchar_t letter, const std::optional<std::string>& host_folder, UINT type = DRIVE_REMOVABLE) {
    HANDLE manager = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (manager == INVALID_HANDLE_VALUE) return false;
    std::string request(sizeof(WineUnixDrive) + (host_folder ? host_folder->size() + 1 : 0), '\0');
    WineUnixDrive drive{};
    drive.size = static_cast<ULONG>(request.size());
    drive.type = host_folder ? type : DRIVE_UNKNOWN;
    drive.letter = letter;
    if (host_folder) {
        drive.mount_point_offset = sizeof(WineUnixDrive);
        std::memcpy(request.data() + sizeof(WineUnixDrive), host_folder->c_str(), host_folder->size() + 1);
    }
    std::memcpy(request.data(), &drive, sizeof drive);
    DWORD returned = 0;
    const bool done = DeviceIoControl(manager, wine_define_unix_drive, request.data(),
                                      static_cast<DWORD>(request.size()), nullptr, 0, &returned, nullptr);
    CloseHandle(manager);
    return done;
}

// The host's name of a Windows path, as Wine maps it.
inline std::optional<std::string> wine_host_path(const std::filesystem::path& path) {
    using Convert = char*(CDECL*)(LPCWSTR);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return std::nullopt;
    char* host = convert(path.c_str());
    if (!host) return std::nullopt;
    std::string text = host;
    HeapFree(GetProcessHeap(), 0, host);
    return text;
}

// A removable drive on a free letter (E: when it is free) over `folder` (made when missing), taken away at the
// end when it is still there.
class WineDrive {
public:
    explicit WineDrive(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        const auto host = wine_host_path(folder);
        if (!host) return;
        for (const wchar_t letter : std::wstring(L"EDFGHIJKLMNOPQRSTUVWXY")) {
            if (GetDriveTypeW((std::wstring(1, letter) + L":\\").c_str()) != DRIVE_NO_ROOT_DIR) continue;
            if (map_wine_drive(letter, host)) letter_ = letter;
            break;
        }
    }
    ~WineDrive() {
        if (letter_ && GetDriveTypeW(root().c_str()) != DRIVE_NO_ROOT_DIR) map_wine_drive(letter_, std::nullopt);
    }
    WineDrive(const WineDrive&) = delete;
    WineDrive& operator=(const WineDrive&) = delete;

    bool made() const { return letter_ != 0; }
    wchar_t letter() const { return letter_; }
    std::wstring root() const { return std::wstring(1, letter_) + L":\\"; }

private:
    wchar_t letter_ = 0;
};

}  // namespace reelwarden::testing
