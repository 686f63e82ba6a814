#pragma once
// The drive-health check of a destination folder: how its volume is attached and what it can hold.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive_info.h"
#include "platform/usb_link.h"

namespace reelwarden::health {

using platform::UsbHop;

struct ConnectionKind {
    enum class Kind { Usb, Thunderbolt, Nvme, Sata, CardSlot, Network, Other, Undetermined };
    Kind kind = Kind::Undetermined;
    std::string protocol{};  // Network: "NFS", "SMB", "SSHFS"
    std::string server{};    // Network: the host that serves the share
    std::string text{};      // Other: what it is ("Virtual disk", "RAM disk", "Bus type 10")
    bool external = false;   // Nvme: in an enclosure on a cable (Thunderbolt, USB4), not inside the computer
    bool operator==(const ConnectionKind&) const = default;
};

struct DriveProbe {
    ConnectionKind connection{};
    std::vector<UsbHop> usb_link{};                     // device end first; only for Usb
    std::optional<std::string> file_system{};           // "NTFS", "exFAT", "FAT32", "ext4"
    std::optional<std::uint64_t> free{};                // bytes this user may still write
    std::optional<std::chrono::nanoseconds> latency{};  // only for Network
    bool operator==(const DriveProbe&) const = default;
};

// Learns what it can about the volume of `path`, which need not exist yet; never fails as a whole.
// Blocks on the drive (and, for a share, five round trips): run it on a worker thread.
DriveProbe drive_probe_job(const std::filesystem::path& path);

// The path itself or its nearest existing ancestor that is a directory; none when no component is left.
std::optional<std::filesystem::path> nearest_existing_folder(const std::filesystem::path& path);

// A fresh hidden name in `dir`: .reelwarden-<kind>-<pid>-<nanoseconds, 8 hex digits>.tmp. Creates nothing.
std::filesystem::path unique_temp_name(const std::filesystem::path& dir, std::string_view kind);

// Median of five cycles of writing, flushing, reading back and deleting a 4096-byte file in `folder`;
// none when a cycle fails. No file is left behind.
std::optional<std::chrono::nanoseconds> measure_latency(const std::filesystem::path& folder);

// How a volume is attached, from its mount and the device tree.
ConnectionKind connection_of(const platform::DriveFacts& facts);

}  // namespace reelwarden::health
