#pragma once
// The USB links a disk hangs on, and the speed each runs at.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace reelwarden::platform {

// One USB link, from a device to the hub port it is plugged into.
struct UsbHop {
    std::string name{};               // the device's product name, else "USB device"
    std::uint64_t speed_bps = 0;      // bits per second the link runs at now
    bool superspeed_capable = false;  // the device says it could run at SuperSpeed or faster; false when unknown
    bool operator==(const UsbHop&) const = default;
};

// The USB links above a disk, the disk's own device first, up to but not including the root hub.
// `disk_device` names the disk as DriveFacts does: its folder in Linux's device tree (/sys/devices/...),
// its device instance ID on Windows. Empty when the disk hangs on no USB device; a level that cannot be
// read adds no entry and the walk goes on upward.
std::vector<UsbHop> usb_link_of_disk(const std::filesystem::path& disk_device);

// True when a device's BOS descriptor set (its Binary Object Store, as the device sends it) lists the
// SuperSpeed or SuperSpeedPlus device capability. A device attached at high speed reports USB 2.10 as
// its release, so only this tells a USB 3 drive held back by the cable, port or hub.
bool bos_lists_superspeed(std::span<const std::uint8_t> bos);

}  // namespace reelwarden::platform
