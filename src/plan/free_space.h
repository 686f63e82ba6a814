#pragma once
// Room on the destinations before an ingest starts.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "plan/plan.h"

namespace reelwarden::plan {

// The path itself (made absolute against the working folder) when it exists, else its nearest existing
// parent; nothing when none can be read.
std::optional<std::filesystem::path> nearest_existing(const std::filesystem::path& path);

// The device a destination is recorded on when it is chosen: its folder's. Nothing while the folder does not
// exist, as its drive may not be mounted yet and the disk below it would be taken for the drive.
std::optional<std::uint64_t> destination_device(const std::filesystem::path& root);

// Why a destination cannot be its drive: it (or, when it does not exist yet, its nearest existing folder)
// lies on another device than `chosen_device` (the one it was chosen on, when known), or its missing part
// starts right under a folder where drives are mounted (/media, /mnt, /run/media or a user's folder in
// them), so the drive is not mounted and the copies would land on the disk below; or it lies on a mount
// that no longer answers (a FUSE daemon that died). Nothing when it is fine.
std::optional<std::string> unmounted_destination_message(const std::filesystem::path& root,
                                                         std::optional<std::uint64_t> chosen_device);

// The largest file the file system that holds (or will hold) `root` can store, where that limit matters:
// 4 GiB less one byte on FAT. Nothing for file systems without such a limit, or when it cannot be told.
std::optional<std::uint64_t> largest_file_size(const std::filesystem::path& root);

// Bytes this user may write on the volume that holds `path` (or will hold it: measured at its nearest
// existing parent).
std::optional<std::uint64_t> free_space_for_path(const std::filesystem::path& path);

// True when the nearest existing folders of both paths lie on one file system (the same device).
bool on_same_volume(const std::filesystem::path& a, const std::filesystem::path& b);

// a + b, or the largest value where the sum would pass it.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b);

// Whether `free` bytes hold `needed` and the 64 MiB every destination keeps free.
bool has_room(std::uint64_t free, std::uint64_t needed);

// The words of every room check, naming the margin: "93 MB needed and 67 MB kept free, 157 MB free.".
std::string room_text(std::uint64_t needed, std::uint64_t free);

// The words for a destination whose free space cannot be read: its drive is gone or does not answer.
std::string unreachable_message(const std::filesystem::path& root, bool backup = false);

// Why `needed` bytes cannot go to `root` (unreachable, or no room as has_room says, in room_text's words);
// nothing when they can. Nothing is measured when nothing is needed.
std::optional<std::string> space_check_message(const std::filesystem::path& root, std::uint64_t needed);

// The first space problem of a plan: a destination whose drive is not mounted (`devices`: per destination
// in plan order, the device it was chosen on, when known), then the room on the primary (not measured when
// it is the staging folder of a cloud-only ingest), then on the backup, which also has to hold the primary's
// bytes when both share a volume.
std::optional<std::string> plan_space_problem(const TransferPlan& plan, bool primary_is_cloud_staging,
                                              std::span<const std::optional<std::uint64_t>> devices = {});

}  // namespace reelwarden::plan
