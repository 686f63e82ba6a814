/*
 * Finds out how the volume under a destination path is attached, which file system it has, how
 * much space is left and, for a network share, how quickly it responds. drive_probe_job first
 * climbs to a folder that exists, then has connection_of sort the platform's facts into a
 * ConnectionKind, and that kind decides whether the USB link or the latency is looked up as well.
 * Facts that cannot be had stay empty in the DriveProbe. The latency check creates real files in
 * the folder, under names from unique_temp_name.
 */
#include "health/probe.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/utf8_path.h"
#include "platform/dir_entries.h"
#include "platform/file_io.h"
#include "platform/file_system_name.h"
#include "platform/process_id.h"
#include "platform/volumes.h"

namespace reelwarden::health {
namespace {

namespace fs = std::filesystem;
using Kind = ConnectionKind::Kind;

// "nas:/media" (NFS), "//nas/media" (SMB), "user@nas:/media" (SSHFS).
std::string server_of(std::string_view source) {
    // Both slash styles are accepted. "//nas/media" loses its first two characters and is cut at
    // the next slash, giving "nas"; with no further slash the whole rest is the server.
    if (source.starts_with("//") || source.starts_with("\\\\")) {
        source.remove_prefix(2);
        return std::string(source.substr(0, source.find_first_of("/\\")));
    }
    if (const auto at = source.find('@'); at != std::string_view::npos) source.remove_prefix(at + 1);
    // Must come before the cut at ':', as an IPv6 address has colons of its own. In "[::1]:/media"
    // the bracket closes at index 4, so 3 characters from index 1 give "::1".
    if (source.starts_with('[')) return std::string(source.substr(1, source.find(']') - 1));  // [IPv6]:/path
    return std::string(source.substr(0, source.find(':')));
}

// The names must match exactly. An empty result sends connection_of on to the disk's own facts.
std::optional<std::string> network_protocol(std::string_view type) {
    if (type == "nfs" || type == "nfs4") return "NFS";
    if (type == "cifs" || type == "smb3" || type == "smbfs") return "SMB";
    if (type == "fuse.sshfs") return "SSHFS";
    if (type == "davfs" || type == "fuse.davfs2") return "WebDAV";
    return std::nullopt;
}

// Compares the start of each folder name, not of the whole path: "usb2" matches "usb" and "ata1"
// matches "ata", while a folder called "sata" would not match "ata".
bool has_component(const fs::path& path, std::string_view prefix) {
    return std::any_of(path.begin(), path.end(),
                       [&](const fs::path& part) { return base::utf8_path(part).starts_with(prefix); });
}

const ConnectionKind virtual_disk{.kind = Kind::Other, .text = "Virtual disk"};

// The bus as the device tree's folders name it (/sys/devices/pci0000:00/.../usb2/2-1/.../block/sdb).
ConnectionKind bus_of(const fs::path& device) {
    // The order decides when several folders match: a device below both a usb and an mmc folder
    // counts as Usb.
    if (has_component(device, "usb")) return {.kind = Kind::Usb};
    if (has_component(device, "mmc")) return {.kind = Kind::CardSlot};
    if (has_component(device, "nvme")) return {.kind = Kind::Nvme};
    if (has_component(device, "ata")) return {.kind = Kind::Sata};
    const std::string name = base::utf8_path(device.filename());
    // Virtio is looked for along the whole path because such a disk can carry an ordinary name
    // like "sda"; the other checks here use just the device's own name.
    if (name.starts_with("loop") || name.starts_with("vd") || has_component(device, "virtio")) return virtual_disk;
    if (name.starts_with("md")) return {.kind = Kind::Other, .text = "RAID"};
    if (name.starts_with("dm-")) return {.kind = Kind::Other, .text = "Device mapper"};
    return {.kind = Kind::Undetermined};
}

// The bus as the system names it outright, by its number where it has no name of its own.
ConnectionKind bus_of(platform::DiskBus bus, unsigned number) {
    switch (bus) {
        case platform::DiskBus::Usb: return {.kind = Kind::Usb};
        case platform::DiskBus::CardSlot: return {.kind = Kind::CardSlot};
        case platform::DiskBus::Nvme: return {.kind = Kind::Nvme};
        case platform::DiskBus::Sata: return {.kind = Kind::Sata};
        case platform::DiskBus::Virtual: return virtual_disk;
        case platform::DiskBus::Other: return {.kind = Kind::Other, .text = fmt::format("Bus type {}", number)};
    }
    return {.kind = Kind::Undetermined};
}

// One write-flush-read-delete cycle; false when any step but the delete fails.
bool latency_cycle(const fs::path& file) {
    static const std::array<std::byte, 4096> block = [] {
        std::array<std::byte, 4096> bytes{};
        bytes.fill(std::byte{'Z'});
        return bytes;
    }();
    auto out = platform::File::create_new(file);
    // Returning here skips the removal below, so a file this call did not create is left alone.
    if (!out) return false;
    // The flush makes the cycle wait for the storage rather than for the page cache.
    bool ok = out->write_all(block) && out->sync();
    // close() stands first so that it runs even after a failed write; the other way round, &&
    // would skip it.
    ok = out->close() && ok;
    if (ok) {
        auto in = platform::File::open_for_reading(file);
        ok = in.has_value();
        std::array<std::byte, 4096> buffer;
        // A read may return less than the whole block, so it goes on until a read gives 0 bytes.
        while (ok) {
            const auto got = in->read(buffer);
            ok = got.has_value();
            if (ok && *got == 0) break;
        }
    }
    // Reached after failed writes and reads too. `in` is already out of scope, which matters where
    // an open file cannot be deleted.
    platform::remove_quietly(file);
    return ok;
}

}  // namespace

std::optional<fs::path> nearest_existing_folder(const fs::path& path) {
    fs::path folder = path;
    while (!folder.empty()) {
        // An existing file does not count, so for a path to a file the search moves on to the
        // folder that holds it.
        if (const auto entry = platform::entry_metadata(folder); entry && entry->directory) return folder;
        // A root is its own parent; without this check the loop would never end there.
        if (platform::parent_folder(folder) == folder) return std::nullopt;
        folder = platform::parent_folder(folder);
    }
    return std::nullopt;
}

fs::path unique_temp_name(const fs::path& dir, std::string_view kind) {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    // Keeps the part below one second, at most 999,999,999 or 3b9ac9ff in hex, which fits the 8
    // digits. A clock set before the epoch gives 0 instead of a negative number.
    const auto nanos = since_epoch.count() < 0
                           ? 0
                           : std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count() % 1'000'000'000;
    return dir / base::path_from_utf8(
                     fmt::format(".reelwarden-{}-{}-{:08x}.tmp", kind, platform::current_process_id(), nanos));
}

std::optional<std::chrono::nanoseconds> measure_latency(const fs::path& folder) {
    std::vector<std::chrono::nanoseconds> samples;
    for (int cycle = 0; cycle < 5; ++cycle) {
        const auto start = std::chrono::steady_clock::now();
        // One failed cycle discards the earlier samples as well. The time covers the whole cycle,
        // from creating the file to deleting it.
        if (!latency_cycle(unique_temp_name(folder, "probe"))) return std::nullopt;
        samples.push_back(std::max(std::chrono::nanoseconds(0), std::chrono::steady_clock::now() - start));
    }
    std::stable_sort(samples.begin(), samples.end());
    // With five samples this is the third smallest: 90, 4, 5, 4 and 6 ms sort to 4, 4, 5, 6, 90
    // and give 5, so a slow first contact does not distort the result.
    return samples[samples.size() / 2];
}

ConnectionKind connection_of(const platform::DriveFacts& facts) {
    // The mount type is asked first, so a share is reported as Network whatever the disk facts
    // say.
    if (const auto protocol = network_protocol(facts.mounted_type))
        return {.kind = Kind::Network, .protocol = *protocol, .server = server_of(facts.source)};
    if (facts.bus || facts.disk_device) {
        // A bus the system names outright wins over one worked out from the device path.
        ConnectionKind bus = facts.bus ? bus_of(*facts.bus, facts.bus_number) : bus_of(*facts.disk_device);
        // Set for Nvme alone; a USB disk keeps false even when the facts call it external.
        bus.external = bus.kind == Kind::Nvme && facts.external;
        return bus;
    }
    if (facts.mounted_type == "tmpfs" || facts.mounted_type == "ramfs")
        return {.kind = Kind::Other, .text = "RAM disk"};
    return {.kind = Kind::Undetermined};
}

DriveProbe drive_probe_job(const fs::path& path) {
    DriveProbe probe;
    const auto folder = nearest_existing_folder(path);
    // The result then has an Undetermined connection and no values.
    if (!folder) return probe;
    if (const auto facts = platform::drive_facts(*folder)) {
        probe.connection = connection_of(*facts);
        probe.file_system = platform::file_system_name(*facts);
        if (probe.connection.kind == Kind::Usb && facts->disk_device)
            probe.usb_link = platform::usb_link_of_disk(*facts->disk_device);
    }
    // Asked for separately, so the free space can be known even when the drive facts are not.
    if (const auto space = platform::volume_space(*folder)) probe.free = space->available;
    if (probe.connection.kind == Kind::Network) probe.latency = measure_latency(*folder);
    return probe;
}

}  // namespace reelwarden::health
