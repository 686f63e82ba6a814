/*
 * Reads a volume's label, file system and serial number, and finds the root of the volume a path
 * lies on. Shares are settled by the text of the path, other paths by asking the system.
 */
#include "platform/windows/volume_root.h"

#include "base/text.h"
#include "platform/windows/win32.h"

namespace reelwarden::platform::win32 {

std::optional<VolumeFacts> volume_facts(const std::wstring& root) {
    wchar_t label[MAX_PATH + 1] = {};
    wchar_t file_system[MAX_PATH + 1] = {};
    DWORD serial = 0;
    if (!GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, &serial, nullptr, nullptr, file_system, MAX_PATH + 1))
        return std::nullopt;
    return VolumeFacts{label, file_system, serial};
}

std::string file_system_type(const std::wstring& name) {
    const std::string lower = base::text::ascii_lower(utf8(name));
    // "FAT" and "FAT32" both become "vfat"; "exFAT" does not begin with "fat" and stays "exfat".
    return lower.starts_with("fat") ? "vfat" : lower;
}

std::optional<std::wstring> volume_root_of(const std::filesystem::path& path) {
    // A share is its own volume (Wine names no root of a share's path).
    if (const auto share = share_of(full_path(path))) return *share + L'\\';
    wchar_t root[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(system_path(path).c_str(), root, MAX_PATH + 1)) return std::nullopt;
    // A root in the long form, "\\?\E:\", is given back as "E:\".
    return unprefixed(std::filesystem::path(root)).native();
}

}  // namespace reelwarden::platform::win32
