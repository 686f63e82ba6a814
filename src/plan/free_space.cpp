/*
 * Checks, before a transfer, whether the destinations can be reached and can hold the planned
 * bytes. A destination may not exist yet, so its room and file system are read at the nearest
 * existing folder above it. plan_space_problem joins the checks, mounts first and room after, and
 * stops at the first problem. A problem comes back as text ready to show; an empty optional means
 * that none was found. Nothing is kept between calls, so an answer holds for the moment of
 * measuring.
 */
#include "plan/free_space.h"

#include <fmt/format.h>
#include <limits>
#include <string>
#include <vector>

#include "base/format_bytes.h"
#include "base/utf8_path.h"
#include "platform/drive_info.h"
#include "platform/file_info.h"
#include "platform/file_io.h"
#include "platform/file_system_name.h"
#include "platform/volumes.h"

namespace reelwarden::plan {
namespace {

constexpr std::uint64_t margin = 64 * 1024 * 1024;

// Replaces the first occurrence alone. The unreachable text puts these words ahead of the path, so
// a folder whose own name contains them stays as it is.
std::string for_backup(std::string message) {
    const std::string_view destination = "the destination";
    if (const auto at = message.find(destination); at != std::string::npos)
        message.replace(at, destination.size(), "the backup");
    return message;
}

// Where drives are mounted, each in a folder of its own: /mnt, /media and /run/media, and the per-user
// folders inside the last two.
bool is_mount_folder(const std::filesystem::path& folder) {
    // The root and the empty part left by a trailing slash are dropped, so the count of parts is
    // the depth: "/media/user/" gives 2.
    std::vector<std::string> parts;
    for (const auto& part : folder.lexically_normal())
        if (!part.empty() && part != "/") parts.push_back(base::utf8_path(part));
    if (parts.size() == 1) return parts[0] == "mnt" || parts[0] == "media";
    // /media/usb matches, as it may be a user's folder with drives inside it; /mnt/usb does not
    // and counts as a drive's own folder.
    if (parts.size() == 2) return parts[0] == "media" || (parts[0] == "run" && parts[1] == "media");
    return parts.size() == 3 && parts[0] == "run" && parts[1] == "media";
}

}  // namespace

std::optional<std::filesystem::path> nearest_existing(const std::filesystem::path& path) {
    // A relative path lies below the working folder: its own components would run out before a folder that is.
    for (std::filesystem::path candidate = platform::absolute_path(path); !candidate.empty();
         candidate = platform::parent_folder(candidate)) {
        if (platform::device_of(candidate)) return candidate;
        // The root is its own parent: without this stop, a root that can't be read would keep the
        // loop going forever.
        if (platform::parent_folder(candidate) == candidate) break;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> destination_device(const std::filesystem::path& root) { return platform::device_of(root); }

std::optional<std::string> unmounted_destination_message(const std::filesystem::path& root,
                                                         std::optional<std::uint64_t> chosen_device) {
    const std::filesystem::path absolute = platform::absolute_path(root);
    // A mount that no longer answers would fail every file: it stands where the nearest existing folder is
    // looked for.
    for (std::filesystem::path at = absolute; !at.empty(); at = platform::parent_folder(at)) {
        // Tested before the device, so that a dead mount is reported here instead of being passed
        // over for a parent that still answers.
        if (auto dead = platform::dead_mount_error(at))
            return fmt::format("{} is not reachable: its drive does not answer ({}).", base::display_path(root), *dead);
        if (platform::device_of(at) || platform::parent_folder(at) == at) break;
    }
    const auto existing = nearest_existing(absolute);
    if (!existing) return std::nullopt;
    // A destination at the drive's own mount point stays there as an empty folder once the drive is gone:
    // only its device tells.
    const auto device = platform::device_of(*existing);
    // With either device unknown there is nothing to compare, and the folder test below decides
    // alone.
    const bool other_device = chosen_device && device && *device != *chosen_device;
    // For /media/user/CARD/Ingest with no CARD folder, the nearest existing folder is /media/user,
    // a mount folder, so the drive counts as missing. Once CARD exists the search stops there, and
    // a missing Ingest is no problem.
    if (!other_device && (*existing == absolute || !is_mount_folder(*existing))) return std::nullopt;
    return fmt::format("{} is not reachable: its drive is not mounted.", base::display_path(root));
}

std::optional<std::uint64_t> largest_file_size(const std::filesystem::path& root) {
    const auto existing = nearest_existing(root);
    const auto facts = existing ? platform::drive_facts(*existing) : std::nullopt;
    if (!facts) return std::nullopt;
    if (platform::is_fat(platform::file_system_name(*facts))) return 0xFFFF'FFFFULL;
    return std::nullopt;
}

std::optional<std::uint64_t> free_space_for_path(const std::filesystem::path& path) {
    const auto existing = nearest_existing(path);
    if (!existing) return std::nullopt;
    const auto space = platform::volume_space(*existing);
    if (!space) return std::nullopt;
    return space->available;
}

bool on_same_volume(const std::filesystem::path& a, const std::filesystem::path& b) {
    const auto existing_a = nearest_existing(a), existing_b = nearest_existing(b);
    // An unknown device counts as a different volume; plan_space_problem then checks the backup
    // for its own bytes only.
    if (!existing_a || !existing_b) return false;
    const auto device_a = platform::device_of(*existing_a), device_b = platform::device_of(*existing_b);
    return device_a && device_b && *device_a == *device_b;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    // Compares against the room left above `a`, since a + b itself would wrap: with `a` 5 below
    // the maximum and `b` 10, 10 > 5 gives the maximum.
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// The saturating sum keeps a huge `needed` from wrapping to a small figure that would seem to fit.
bool has_room(std::uint64_t free, std::uint64_t needed) { return free >= saturating_add(needed, margin); }

// Takes `needed` first and `free` second, the reverse of has_room; both are plain integers, so
// swapped arguments would still compile.
std::string room_text(std::uint64_t needed, std::uint64_t free) {
    // The margin in the units of the figures beside it (64 MiB is 67 MB), so the three add up as read.
    return fmt::format("{} needed and {} kept free, {} free.", base::format_bytes(needed), base::format_bytes(margin),
                       base::format_bytes(free));
}

std::string unreachable_message(const std::filesystem::path& root, bool backup) {
    return fmt::format("Can't reach the {} {}.", backup ? "backup" : "destination", base::display_path(root));
}

std::optional<std::string> space_check_message(const std::filesystem::path& root, std::uint64_t needed) {
    // Comes before the measuring, so a root that can't be reached is no problem here when no bytes
    // go to it.
    if (needed == 0) return std::nullopt;
    const auto free = free_space_for_path(root);
    if (!free) return unreachable_message(root);
    if (!has_room(*free, needed))
        return fmt::format("Not enough space on the destination: {}", room_text(needed, *free));
    return std::nullopt;
}

std::optional<std::string> plan_space_problem(const TransferPlan& plan, bool primary_is_cloud_staging,
                                              std::span<const std::optional<std::uint64_t>> devices) {
    if (plan.destinations.empty()) return std::nullopt;
    // The primary is destination 0 and the backup 1. Mounts are checked for all of them before any
    // room is measured, as the free space read for an unmounted drive would be that of the disk
    // below. `devices` may be shorter than the plan; the missing entries count as unknown.
    for (std::size_t d = primary_is_cloud_staging ? 1 : 0; d < plan.destinations.size(); ++d)
        if (auto message = unmounted_destination_message(plan.destinations[d],
                                                         d < devices.size() ? devices[d] : std::nullopt))
            return message;
    if (!primary_is_cloud_staging)
        if (auto message = space_check_message(plan.destinations[0], plan.bytes_primary)) return message;
    if (plan.destinations.size() < 2) return std::nullopt;
    std::uint64_t backup_bytes = plan.bytes_backup;
    // The primary's bytes are not written yet, so the free space read now still includes their
    // room: 40 GB to each folder on one drive needs 80 GB.
    if (on_same_volume(plan.destinations[1], plan.destinations[0]))
        backup_bytes = saturating_add(backup_bytes, plan.bytes_primary);
    if (auto message = space_check_message(plan.destinations[1], backup_bytes)) return for_backup(std::move(*message));
    return std::nullopt;
}

}  // namespace reelwarden::plan
