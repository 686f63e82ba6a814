#include "platform/volumes.h"

#include "platform/windows/storage_device.h"
#include "platform/windows/volume_root.h"
#include "platform/windows/win32.h"

namespace reelwarden::platform {
namespace {

// The drive Windows itself is on is part of the system, never a volume to offer.
std::wstring system_root() {
    wchar_t folder[MAX_PATH + 1] = {};
    if (!GetWindowsDirectoryW(folder, MAX_PATH + 1)) return {};
    return std::wstring(folder).substr(0, 3);
}

// A disk on USB or another detachable bus counts as removable even where its medium is fixed.
bool on_detachable_bus(const std::wstring& root) {
    const auto storage = win32::storage_facts(win32::device_of_root(root));
    return storage && (storage->removable_media || storage->bus == BusTypeUsb || storage->bus == BusTypeSd ||
                       storage->bus == BusType1394 || storage->bus == BusTypeMmc);
}

}  // namespace

std::vector<MountedVolume> mounted_volumes() {
    std::vector<MountedVolume> volumes;
    wchar_t roots[512] = {};
    const DWORD length = GetLogicalDriveStringsW(511, roots);
    if (length == 0 || length > 511) return volumes;
    const std::wstring system = system_root();
    for (const wchar_t* root = roots; *root; root += wcslen(root) + 1) {
        const std::wstring name = root;
        const UINT type = GetDriveTypeW(root);
        if (type != DRIVE_REMOVABLE && type != DRIVE_FIXED) continue;
        if (_wcsicmp(name.c_str(), system.c_str()) == 0) continue;
        const auto facts = win32::volume_facts(name);
        if (!facts) continue;  // a card reader with no card in it
        volumes.push_back(MountedVolume{
            .root = std::filesystem::path(name),
            .device = win32::utf8(win32::device_of_root(name)),
            .file_system = win32::file_system_type(facts->file_system),
            .device_id = facts->serial,
            .removable = type == DRIVE_REMOVABLE || on_detachable_bus(name),
        });
    }
    return volumes;
}

VolumeIdentity identify_volume(const std::string& device) {
    // "\\.\E:" names the volume of the root "E:\".
    const std::wstring wide = win32::utf16(device);
    if (wide.size() < 6 || !wide.starts_with(LR"(\\.\)")) return {};
    const auto facts = win32::volume_facts(wide.substr(4, 2) + L"\\");
    if (!facts) return {};
    VolumeIdentity identity{.type = win32::file_system_type(facts->file_system)};
    if (!facts->label.empty()) identity.label = win32::utf8(facts->label);
    if (identity.type == "vfat") identity.version = win32::utf8(facts->file_system);
    return identity;
}

std::optional<VolumeSpace> volume_space(const std::filesystem::path& path) {
    ULARGE_INTEGER available{}, total{}, free{};
    // A folder of the volume, which a share's name must end in a backslash to be.
    std::wstring folder = win32::system_path(path);
    if (!folder.ends_with(L'\\')) folder += L'\\';
    if (!GetDiskFreeSpaceExW(folder.c_str(), &available, &total, &free)) return std::nullopt;
    return VolumeSpace{.total = total.QuadPart, .free = free.QuadPart, .available = available.QuadPart};
}

// A root whose attributes cannot be read is gone. A drive letter stays after its medium is gone, and may
// come back with another: the volume's serial number tells.
bool is_still_mounted(const std::filesystem::path& root, std::uint64_t device_id) {
    const std::wstring at = win32::system_path(root.root_path());
    if (GetFileAttributesW(at.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    const auto facts = win32::volume_facts(at);
    return facts && facts->serial == device_id;
}

}  // namespace reelwarden::platform
