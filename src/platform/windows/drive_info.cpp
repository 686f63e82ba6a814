#include "platform/drive_info.h"

#include "platform/windows/storage_device.h"
#include "platform/windows/volume_root.h"
#include "platform/windows/win32.h"

namespace reelwarden::platform {

// The volume's root and its device ("\\.\E:") or share ("\\nas\media"); for a drive on a disk also the disk's
// device instance, which its USB link is found from, and the bus its driver names.
std::optional<DriveFacts> drive_facts(const std::filesystem::path& folder) {
    if (GetFileAttributesW(win32::system_path(folder).c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    const auto root = win32::volume_root_of(folder);
    if (!root) return std::nullopt;
    const bool share = root->starts_with(LR"(\\)");
    DriveFacts facts{
        .mount_point = std::filesystem::path(*root),
        .source = win32::utf8(share ? root->substr(0, root->size() - 1) : win32::device_of_root(*root)),
    };
    if (const auto volume = win32::volume_facts(*root)) {
        facts.mounted_type = win32::file_system_type(volume->file_system);
        if (!share) {
            facts.identity.type = facts.mounted_type;
            if (!volume->label.empty()) facts.identity.label = win32::utf8(volume->label);
            if (facts.mounted_type == "vfat") facts.identity.version = win32::utf8(volume->file_system);
        }
    }
    if (!share) {
        const std::wstring device = win32::device_of_root(*root);
        if (const auto disk = win32::disk_instance_of(device)) {
            facts.disk_device = std::filesystem::path(*disk);
            facts.external = win32::below_removable_device(*disk);
        }
        if (const auto storage = win32::storage_facts(device)) {
            facts.bus = win32::disk_bus_of(storage->bus);
            facts.bus_number = static_cast<unsigned>(storage->bus);
        }
    }
    return facts;
}

}  // namespace reelwarden::platform
