#pragma once
// What the device tree's USB names and a hub's answers about its ports mean.
#include <cstdint>
#include <string_view>

namespace reelwarden::platform::win32 {

// A root hub: "USB\ROOT_HUB30\4&2A8A5A19&0".
bool is_root_hub_id(std::wstring_view instance_id);

// A USB device itself ("USB\VID_0781&PID_5581\4C530001"): not one of its interfaces ("...&MI_00\..."), not a
// root hub, not the disk a storage driver makes of it ("USBSTOR\DISK&...").
bool is_usb_device_id(std::wstring_view instance_id);

// Bits per second of a port's link from the hub's USB_DEVICE_SPEED; SuperSpeedPlus only the hub's second
// form of the answer tells. 0 for a speed it has no name for.
std::uint64_t usb_link_bps(unsigned speed, bool superspeed_plus);

}  // namespace reelwarden::platform::win32
