#pragma once
// Drive letters and the volumes behind them.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace reelwarden::platform::win32 {

struct VolumeFacts {
    std::wstring label;
    std::wstring file_system;  // "NTFS", "FAT32", "exFAT"
    DWORD serial = 0;
};

// GetVolumeInformationW of a root ("E:\"); none when no medium is in the drive or it cannot be read.
std::optional<VolumeFacts> volume_facts(const std::wstring& root);

// The root of the volume that holds `path` ("E:\", or "\\server\share\"), links followed.
std::optional<std::wstring> volume_root_of(const std::filesystem::path& path);

// The name the rest of the program knows a file system by, as Linux mounts it: "vfat", "exfat", "ntfs".
std::string file_system_type(const std::wstring& name);

// The device of a drive root, as DeviceIoControl opens it: "\\.\E:".
inline std::wstring device_of_root(const std::wstring& root) { return LR"(\\.\)" + root.substr(0, 2); }

}  // namespace reelwarden::platform::win32
