#pragma once
// The copy path of a file held whole in memory: a small file, or a JPEG photo that receives a colour
// profile (rewritten in memory with it). The calling thread writes each destination in turn, every copy
// before any is flushed, so the devices write them back together and a small file costs no thread hand-off.
#include <cstdint>
#include <optional>
#include <span>

#include "color/profiles.h"
#include "transfer/copy_file.h"

namespace reelwarden::transfer {

// JPEGs larger than this stream without a profile, so a run's memory stays bounded whatever the file sizes.
inline constexpr std::uint64_t max_in_memory_jpeg = 256ULL << 20;

// Files up to this size are copied in memory.
inline constexpr std::uint64_t max_small_file = 256ULL << 10;

// As copy_file_to_destinations. With a profile the copies carry it when the file has none and can take one,
// and the hash (then always taken) is that of the bytes written; a second read of the source compares with
// the source as read.
CopyResult copy_in_memory(std::span<const plan::PlannedFile> files,
                          std::span<const platform::MountPresence* const> volumes,
                          const std::optional<color::DefaultProfile>& profile, Verification verification,
                          bool hashing, ProgressSink& progress);

}  // namespace reelwarden::transfer
