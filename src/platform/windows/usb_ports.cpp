/*
 * Tells USB devices from root hubs and interfaces by the text of their instance IDs, and turns a
 * hub's speed code into bits per second.
 */
#include "platform/windows/usb_ports.h"

#include <windows.h>

#include <usbspec.h>

#include <algorithm>
#include <cwctype>
#include <string>

namespace reelwarden::platform::win32 {
namespace {

// Instance IDs are upper case by custom, not by rule.
std::wstring upper(std::wstring_view text) {
    std::wstring result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](wchar_t c) { return std::towupper(c); });
    return result;
}

}  // namespace

bool is_root_hub_id(std::wstring_view instance_id) { return upper(instance_id).starts_with(LR"(USB\ROOT_HUB)"); }

bool is_usb_device_id(std::wstring_view instance_id) {
    const std::wstring id = upper(instance_id);
    if (!id.starts_with(LR"(USB\)") || is_root_hub_id(id)) return false;
    // The part between the first two backslashes, such as "VID_0781&PID_5581&MI_00". A "&MI_" in
    // the serial part after it does not count. Without a second backslash the length is huge, and
    // substr stops at the end.
    const std::wstring_view hardware = std::wstring_view(id).substr(4, id.find(L'\\', 4) - 4);
    return hardware.find(L"&MI_") == std::wstring_view::npos;
}

std::uint64_t usb_link_bps(unsigned speed, bool superspeed_plus) {
    switch (speed) {
        case UsbLowSpeed: return 1'500'000;
        case UsbFullSpeed: return 12'000'000;
        case UsbHighSpeed: return 480'000'000;
        case UsbSuperSpeed: return superspeed_plus ? 10'000'000'000 : 5'000'000'000;
        default: return 0;
    }
}

}  // namespace reelwarden::platform::win32
