#pragma once
// The disk under a drive letter, as its storage driver and the device tree know it.
#include <windows.h>
#include <winioctl.h>

#include <optional>
#include <string>

#include "platform/drive_info.h"

namespace reelwarden::platform::win32 {

struct StorageFacts {
    STORAGE_BUS_TYPE bus = BusTypeUnknown;
    bool removable_media = false;
};

// IOCTL_STORAGE_QUERY_PROPERTY of a device ("\\.\E:"); none when it cannot be opened or asked.
std::optional<StorageFacts> storage_facts(const std::wstring& device);

// The bus under the name the rest of the program knows it by: Other for a bus without a name of its own
// (SCSI, SAS, RAID, iSCSI, ...), none for an unknown one.
std::optional<DiskBus> disk_bus_of(STORAGE_BUS_TYPE bus);

// Whether the disk (a device instance ID) or a device above it can be removed while the computer runs, as a
// disk in a Thunderbolt enclosure can and the one on the board cannot.
bool below_removable_device(const std::wstring& disk_instance);

// The device instance ID of the disk that holds the volume of `device` ("\\.\E:"), matched by the disk
// number the volume reports; none for a volume that spans disks or lies on none.
std::optional<std::wstring> disk_instance_of(const std::wstring& device);

}  // namespace reelwarden::platform::win32
