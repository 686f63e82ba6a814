#pragma once
// The loupe's per-track waveform peaks: 4096 columns per channel, computed once per version of a file
// and kept in the disk cache as a ".peaks" file (a count byte, then the rows).
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace reelwarden::thumbs {

class DiskCache;

inline constexpr std::size_t track_columns = 4096;

// The background task's body: one row of 4096 peak bytes per track, or why there are none.
std::expected<std::vector<std::vector<std::uint8_t>>, std::string> waveform_tracks_job(
    const std::filesystem::path& path, const std::shared_ptr<DiskCache>& cache);

std::string tracks_key(const std::filesystem::path& path, std::uint64_t size, std::uint64_t mtime_nanos);

}  // namespace reelwarden::thumbs
