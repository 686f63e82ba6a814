#include "platform/usb_link.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <vector>

#include <libusb.h>

namespace reelwarden::platform {
namespace {

namespace fs = std::filesystem;

std::string read_trimmed(const fs::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::optional<double> read_number(const fs::path& file) {
    const std::string text = read_trimmed(file);
    double value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

bool path_exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// USB devices carry a device number and a link speed; their interfaces ("2-1.4:1.0") do not.
bool is_usb_device(const fs::path& folder) { return path_exists(folder / "devnum") && path_exists(folder / "speed"); }

bool is_root_hub(const fs::path& folder) { return folder.filename().string().starts_with("usb"); }

// A USB device and not a root hub ("2-1.4", not "usb2" or "2-1.4:1.0").
bool is_usb_device_folder(const fs::path& folder) { return is_usb_device(folder) && !is_root_hub(folder); }

std::optional<std::vector<std::uint8_t>> read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The BOS descriptors asked of the device itself; needs the right to open it.
std::optional<std::vector<std::uint8_t>> bos_from_device(const fs::path& node) {
    const auto bus = read_number(node / "busnum");
    const auto address = read_number(node / "devnum");
    if (!bus || !address) return std::nullopt;
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bos;
    libusb_device** devices = nullptr;
    const ssize_t count = libusb_get_device_list(context, &devices);
    for (ssize_t i = 0; i < count && !bos; ++i) {
        if (libusb_get_bus_number(devices[i]) != *bus || libusb_get_device_address(devices[i]) != *address) continue;
        libusb_device_handle* handle = nullptr;
        if (libusb_open(devices[i], &handle) != 0) break;
        std::vector<std::uint8_t> bytes(5);
        // The 5-byte header first: it carries the length of the whole set.
        if (libusb_get_descriptor(handle, LIBUSB_DT_BOS, 0, bytes.data(), 5) == 5) {
            bytes.resize(std::max<std::size_t>(5, bytes[2] | bytes[3] << 8));
            const int got = libusb_get_descriptor(handle, LIBUSB_DT_BOS, 0, bytes.data(),
                                                  static_cast<int>(bytes.size()));
            if (got >= 5) {
                bytes.resize(static_cast<std::size_t>(got));
                bos = std::move(bytes);
            }
        }
        libusb_close(handle);
    }
    if (count >= 0) libusb_free_device_list(devices, 1);
    libusb_exit(context);
    return bos;
}

// Newer kernels show the BOS set in the device tree; else the device is asked; else it is unknown.
bool says_superspeed_capable(const fs::path& node) {
    // A device attached at SuperSpeed reports 3.00 or above as its release.
    if (read_number(node / "version").value_or(0) >= 3.0) return true;
    auto bos = read_bytes(node / "bos_descriptors");
    if (!bos) bos = bos_from_device(node);
    return bos && bos_lists_superspeed(*bos);
}

}  // namespace

std::vector<UsbHop> usb_link_of_disk(const fs::path& disk_device) {
    fs::path node = disk_device;
    while (!is_usb_device(node)) {
        if (!node.has_relative_path()) return {};
        node = node.parent_path();
    }
    std::vector<UsbHop> hops;
    for (; is_usb_device_folder(node); node = node.parent_path()) {
        // "speed" is the link's rate in Mbit/s: 1.5, 12, 480, 5000, 10000 or 20000.
        const auto megabits = read_number(node / "speed");
        if (!megabits || *megabits <= 0) continue;
        UsbHop hop;
        hop.name = read_trimmed(node / "product");
        if (hop.name.empty()) hop.name = "USB device";
        hop.speed_bps = static_cast<std::uint64_t>(std::llround(*megabits * 1'000'000.0));
        hop.superspeed_capable = says_superspeed_capable(node);
        hops.push_back(std::move(hop));
    }
    return hops;
}

}  // namespace reelwarden::platform
