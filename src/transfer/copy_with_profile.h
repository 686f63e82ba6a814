#pragma once
// The copy path of a JPEG photo that receives a colour profile: read whole, rewritten in memory with the
// profile, and written to each destination in turn by the calling thread.
#include <cstdint>
#include <span>

#include "color/profiles.h"
#include "transfer/copy_file.h"

namespace reelwarden::transfer {

// JPEGs larger than this stream without a profile, so a run's memory stays bounded whatever the file sizes.
inline constexpr std::uint64_t max_in_memory_jpeg = 256ULL << 20;

// As copy_file_to_destinations; the copies carry the profile when the file has none and can take one,
// and the hash is that of the bytes written. A second read of the source compares with the source as read.
CopyResult copy_jpeg_with_profile(std::span<const plan::PlannedFile> files,
                                  std::span<const platform::MountPresence* const> volumes,
                                  const color::DefaultProfile& profile, Verification verification,
                                  ProgressSink& progress);

}  // namespace reelwarden::transfer
