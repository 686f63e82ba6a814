#include "platform/usb_link.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>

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

}  // namespace

bool is_usb_device_folder(const fs::path& folder) { return is_usb_device(folder) && !is_root_hub(folder); }

std::vector<UsbHop> usb_link_of_disk(const fs::path& sysfs_device) {
    fs::path node = sysfs_device;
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
        // "version" is the device's USB release (bcdUSB): 3.00 and above can run at SuperSpeed.
        hop.superspeed_capable = read_number(node / "version").value_or(0) >= 3.0;
        hops.push_back(std::move(hop));
    }
    return hops;
}

}  // namespace reelwarden::platform
