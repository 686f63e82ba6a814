/*
 * Finds out what kind of disk is behind a drive letter, from its storage driver and from the Plug
 * and Play device tree. storage_facts asks the driver for the bus, which disk_bus_of reduces to
 * the program's own names. disk_instance_of yields the instance ID that below_removable_device
 * starts from, so the two are used in that order. Nothing is kept between calls, and a failed
 * question gives none or false.
 */
#include "platform/windows/storage_device.h"

#include <cfgmgr32.h>
#include <setupapi.h>

#include <vector>

namespace reelwarden::platform::win32 {
namespace {

// Opened for queries only: no read or write access is needed, so no administrator either.
HANDLE open_for_queries(const std::wstring& device) {
    return CreateFileW(device.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

std::optional<STORAGE_DEVICE_NUMBER> device_number(const std::wstring& device) {
    const HANDLE handle = open_for_queries(device);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    STORAGE_DEVICE_NUMBER number{};
    DWORD returned = 0;
    const bool asked = DeviceIoControl(handle, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number, sizeof number,
                                       &returned, nullptr);
    CloseHandle(handle);
    // A short answer would leave part of the structure at zero, and disk number 0 is a real disk,
    // so it counts as no answer.
    if (!asked || returned < sizeof number) return std::nullopt;
    return number;
}

// The present disks' interfaces, given back on every way out.
class DiskInterfaces {
public:
    DiskInterfaces()
        : list_(
              SetupDiGetClassDevsW(&GUID_DEVINTERFACE_DISK, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)) {}
    ~DiskInterfaces() {
        if (list_ != INVALID_HANDLE_VALUE) SetupDiDestroyDeviceInfoList(list_);
    }
    // A copy would destroy the same list a second time.
    DiskInterfaces(const DiskInterfaces&) = delete;
    DiskInterfaces& operator=(const DiskInterfaces&) = delete;
    HDEVINFO get() const { return list_; }

private:
    HDEVINFO list_;
};

// The interface's path (to open it by) and the device it belongs to.
std::optional<std::pair<std::wstring, DEVINST>> interface_detail(HDEVINFO list, SP_DEVICE_INTERFACE_DATA& interface) {
    DWORD size = 0;
    // This first call has no buffer and is expected to fail; it is made only for the size, so its
    // result is ignored. Where it fails for another reason, size stays 0 and the next check
    // catches it.
    SetupDiGetDeviceInterfaceDetailW(list, &interface, nullptr, 0, &size, nullptr);
    if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) return std::nullopt;
    std::vector<std::byte> storage(size);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
    // The size of the fixed structure, not of the buffer: the call refuses any other value, though
    // the path runs on past the structure's end.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    SP_DEVINFO_DATA device{.cbSize = sizeof(SP_DEVINFO_DATA)};
    if (!SetupDiGetDeviceInterfaceDetailW(list, &interface, detail, size, nullptr, &device)) return std::nullopt;
    return std::pair{std::wstring(detail->DevicePath), device.DevInst};
}

std::optional<std::wstring> instance_id(DEVINST device) {
    wchar_t id[MAX_DEVICE_ID_LEN] = {};
    if (CM_Get_Device_IDW(device, id, MAX_DEVICE_ID_LEN, 0) != CR_SUCCESS) return std::nullopt;
    return std::wstring(id);
}

}  // namespace

std::optional<StorageFacts> storage_facts(const std::wstring& device) {
    const HANDLE handle = open_for_queries(device);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    // The descriptor is followed by strings of varying length. Only its fixed part is read below,
    // so it does not matter if they are cut off at 1024 bytes.
    alignas(STORAGE_DEVICE_DESCRIPTOR) char buffer[1024] = {};
    DWORD returned = 0;
    const bool asked = DeviceIoControl(handle, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, buffer,
                                       sizeof buffer, &returned, nullptr);
    CloseHandle(handle);
    if (!asked || returned < sizeof(STORAGE_DEVICE_DESCRIPTOR)) return std::nullopt;
    const auto* descriptor = reinterpret_cast<const STORAGE_DEVICE_DESCRIPTOR*>(buffer);
    return StorageFacts{.bus = descriptor->BusType, .removable_media = descriptor->RemovableMedia != FALSE};
}

std::optional<DiskBus> disk_bus_of(STORAGE_BUS_TYPE bus) {
    switch (bus) {
        case BusTypeUnknown: return std::nullopt;
        case BusTypeUsb: return DiskBus::Usb;
        case BusTypeSd:
        case BusTypeMmc: return DiskBus::CardSlot;
        case BusTypeNvme: return DiskBus::Nvme;
        case BusTypeSata:
        case BusTypeAta: return DiskBus::Sata;
        case BusTypeVirtual:
        case BusTypeFileBackedVirtual: return DiskBus::Virtual;
        default: return DiskBus::Other;
    }
}

bool below_removable_device(const std::wstring& disk_instance) {
    DEVINST node = 0;
    // An empty ID would locate the root of the device tree instead of failing, so it is turned
    // away first.
    if (disk_instance.empty() ||
        CM_Locate_DevNodeW(&node, const_cast<wchar_t*>(disk_instance.c_str()), CM_LOCATE_DEVNODE_NORMAL) != CR_SUCCESS)
        return false;
    // Climbs from the disk itself towards the root of the tree and stops at the first device
    // marked removable. A device whose capabilities cannot be read is passed over, not taken as an
    // answer.
    for (;;) {
        ULONG capabilities = 0;
        ULONG size = sizeof capabilities;
        if (CM_Get_DevNode_Registry_PropertyW(node, CM_DRP_CAPABILITIES, nullptr, &capabilities, &size, 0) ==
                CR_SUCCESS &&
            (capabilities & CM_DEVCAP_REMOVABLE) != 0)
            return true;
        DEVINST parent = 0;
        // The root has no parent, which ends the climb.
        if (CM_Get_Parent(&parent, node, 0) != CR_SUCCESS) return false;
        node = parent;
    }
}

std::optional<std::wstring> disk_instance_of(const std::wstring& device) {
    const auto volume = device_number(device);
    // Disk numbers are unique only within a device type: a CD drive and a disk can both be number
    // 0.
    if (!volume || volume->DeviceType != FILE_DEVICE_DISK) return std::nullopt;
    const DiskInterfaces list;
    if (list.get() == INVALID_HANDLE_VALUE) return std::nullopt;
    SP_DEVICE_INTERFACE_DATA interface { .cbSize = sizeof(SP_DEVICE_INTERFACE_DATA) };
    for (DWORD index = 0; SetupDiEnumDeviceInterfaces(list.get(), nullptr, &GUID_DEVINTERFACE_DISK, index, &interface);
         ++index) {
        const auto detail = interface_detail(list.get(), interface);
        // One interface that cannot be described does not end the search; the disk may be a later
        // one.
        if (!detail) continue;
        const auto disk = device_number(detail->first);
        // The partition number is not compared, as the volume reports that of its partition and
        // the disk does not.
        if (disk && disk->DeviceType == volume->DeviceType && disk->DeviceNumber == volume->DeviceNumber)
            return instance_id(detail->second);
    }
    return std::nullopt;
}

}  // namespace reelwarden::platform::win32
