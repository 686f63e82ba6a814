#include "platform/usb_link.h"

#include <windows.h>
#include <winioctl.h>

#include <cfgmgr32.h>
#include <usbioctl.h>
#include <usbiodef.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/usb_ports.h"
#include "platform/windows/win32.h"

namespace reelwarden::platform {
namespace {

std::optional<std::wstring> instance_id(DEVINST device) {
    wchar_t id[MAX_DEVICE_ID_LEN] = {};
    if (CM_Get_Device_IDW(device, id, MAX_DEVICE_ID_LEN, 0) != CR_SUCCESS) return std::nullopt;
    return std::wstring(id);
}

std::optional<DEVINST> parent_of(DEVINST device) {
    DEVINST parent = 0;
    if (CM_Get_Parent(&parent, device, 0) != CR_SUCCESS) return std::nullopt;
    return parent;
}

// A USB device's address on its hub is the number of the port it is plugged into.
std::optional<ULONG> port_of(DEVINST device) {
    ULONG port = 0;
    ULONG size = sizeof port;
    if (CM_Get_DevNode_Registry_PropertyW(device, CM_DRP_ADDRESS, nullptr, &port, &size, 0) != CR_SUCCESS)
        return std::nullopt;
    return port;
}

// The hub, opened through its interface for the questions about its ports.
class OpenHub {
public:
    explicit OpenHub(DEVINST hub) {
        const auto id = instance_id(hub);
        if (!id) return;
        ULONG size = 0;
        auto* hub_class = const_cast<GUID*>(&GUID_DEVINTERFACE_USB_HUB);
        if (CM_Get_Device_Interface_List_SizeW(&size, hub_class, const_cast<wchar_t*>(id->c_str()),
                                               CM_GET_DEVICE_INTERFACE_LIST_PRESENT) != CR_SUCCESS ||
            size <= 1)
            return;
        std::wstring paths(size, L'\0');
        if (CM_Get_Device_Interface_ListW(hub_class, const_cast<wchar_t*>(id->c_str()), paths.data(), size,
                                          CM_GET_DEVICE_INTERFACE_LIST_PRESENT) != CR_SUCCESS)
            return;
        // The list holds one path per interface, each ended by a null; the first is the hub's.
        handle_ = CreateFileW(paths.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    ~OpenHub() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    OpenHub(const OpenHub&) = delete;
    OpenHub& operator=(const OpenHub&) = delete;
    bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }

    template <typename Question>
    bool ask(DWORD code, Question& question, DWORD size = sizeof(Question)) const {
        DWORD returned = 0;
        return DeviceIoControl(handle_, code, &question, size, &question, size, &returned, nullptr) && returned > 0;
    }

    // A descriptor of the device on `port`, as far as it came.
    std::optional<std::vector<std::uint8_t>> descriptor(ULONG port, UCHAR type, UCHAR index, USHORT language,
                                                        USHORT length) const {
        std::vector<std::uint8_t> request(sizeof(USB_DESCRIPTOR_REQUEST) + length);
        auto* header = reinterpret_cast<USB_DESCRIPTOR_REQUEST*>(request.data());
        header->ConnectionIndex = port;
        header->SetupPacket.bmRequest = 0x80;  // device to host, standard, to the device
        header->SetupPacket.bRequest = USB_REQUEST_GET_DESCRIPTOR;
        header->SetupPacket.wValue = static_cast<USHORT>(type << 8 | index);
        header->SetupPacket.wIndex = language;
        header->SetupPacket.wLength = length;
        DWORD returned = 0;
        const auto size = static_cast<DWORD>(request.size());
        if (!DeviceIoControl(handle_, IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION, request.data(), size,
                             request.data(), size, &returned, nullptr) ||
            returned <= sizeof(USB_DESCRIPTOR_REQUEST))
            return std::nullopt;
        return std::vector<std::uint8_t>(request.begin() + sizeof(USB_DESCRIPTOR_REQUEST), request.begin() + returned);
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The 5-byte header first: it carries the length of the whole set.
std::optional<std::vector<std::uint8_t>> bos_of(const OpenHub& hub, ULONG port) {
    const auto header = hub.descriptor(port, USB_BOS_DESCRIPTOR_TYPE, 0, 0, 5);
    if (!header || header->size() < 5) return std::nullopt;
    const auto total = static_cast<USHORT>(std::max(5, (*header)[2] | (*header)[3] << 8));
    return hub.descriptor(port, USB_BOS_DESCRIPTOR_TYPE, 0, 0, total);
}

// The product string in US English, as the device gives it; empty when it has none.
std::string product_name(const OpenHub& hub, ULONG port, UCHAR index) {
    constexpr USHORT us_english = 0x0409;
    if (index == 0) return {};
    const auto bytes = hub.descriptor(port, USB_STRING_DESCRIPTOR_TYPE, index, us_english, 255);
    if (!bytes || bytes->size() < 2 || (*bytes)[1] != USB_STRING_DESCRIPTOR_TYPE) return {};
    const std::size_t end = std::min<std::size_t>((*bytes)[0], bytes->size());
    std::wstring text;
    for (std::size_t at = 2; at + 1 < end; at += 2)
        text.push_back(static_cast<wchar_t>((*bytes)[at] | (*bytes)[at + 1] << 8));
    const std::string name = win32::utf8(text);
    const auto first = name.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(" \t\r") - first + 1);
}

// The link between `device` and the port of its hub; none when the hub cannot tell.
std::optional<UsbHop> hop_of(DEVINST device, DEVINST hub_device) {
    const auto port = port_of(device);
    const OpenHub hub(hub_device);
    if (!port || !hub.is_open()) return std::nullopt;
    USB_NODE_CONNECTION_INFORMATION_EX connection{};
    connection.ConnectionIndex = *port;
    if (!hub.ask(IOCTL_USB_GET_NODE_CONNECTION_INFORMATION_EX, connection) ||
        connection.ConnectionStatus != DeviceConnected)
        return std::nullopt;
    // The second form, from Windows 8 on, tells SuperSpeedPlus and what the device could run at.
    USB_NODE_CONNECTION_INFORMATION_EX_V2 more{};
    more.ConnectionIndex = *port;
    more.Length = sizeof more;
    more.SupportedUsbProtocols.Usb110 = more.SupportedUsbProtocols.Usb200 = more.SupportedUsbProtocols.Usb300 = 1;
    const bool told_more = hub.ask(IOCTL_USB_GET_NODE_CONNECTION_INFORMATION_EX_V2, more);
    UCHAR speed = connection.Speed;
    if (told_more && more.Flags.DeviceIsOperatingAtSuperSpeedOrHigher) speed = UsbSuperSpeed;
    const std::uint64_t bps = win32::usb_link_bps(speed,
                                                  told_more && more.Flags.DeviceIsOperatingAtSuperSpeedPlusOrHigher);
    if (bps == 0) return std::nullopt;
    UsbHop hop{.name = product_name(hub, *port, connection.DeviceDescriptor.iProduct), .speed_bps = bps};
    if (hop.name.empty()) hop.name = "USB device";
    // A device attached at SuperSpeed reports 3.00 or above as its release; one held back to a USB 2 link
    // reports 2.10, and only its BOS descriptors tell it could do more.
    hop.superspeed_capable = connection.DeviceDescriptor.bcdUSB >= 0x0300 ||
                             (told_more && more.Flags.DeviceIsSuperSpeedCapableOrHigher);
    if (!hop.superspeed_capable) {
        const auto bos = bos_of(hub, *port);
        hop.superspeed_capable = bos && bos_lists_superspeed(*bos);
    }
    return hop;
}

}  // namespace

std::vector<UsbHop> usb_link_of_disk(const std::filesystem::path& disk_device) {
    DEVINST node = 0;
    auto* id = const_cast<wchar_t*>(disk_device.c_str());
    if (disk_device.empty() || CM_Locate_DevNodeW(&node, id, CM_LOCATE_DEVNODE_NORMAL) != CR_SUCCESS) return {};
    // Up from the disk (USBSTOR\..., or SCSI\... under UAS) to the USB device it is made of.
    auto node_id = instance_id(node);
    while (node_id && !win32::is_usb_device_id(*node_id) && !win32::is_root_hub_id(*node_id)) {
        const auto parent = parent_of(node);
        if (!parent) return {};
        node = *parent;
        node_id = instance_id(node);
    }
    std::vector<UsbHop> hops;
    while (node_id && win32::is_usb_device_id(*node_id)) {
        const auto hub = parent_of(node);
        if (!hub) break;
        if (auto hop = hop_of(node, *hub)) hops.push_back(std::move(*hop));
        node = *hub;
        node_id = instance_id(node);
    }
    return hops;
}

}  // namespace reelwarden::platform
