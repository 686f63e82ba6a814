/*
 * Returns a file's waveform rows from a ".peaks" file in the disk cache, or computes and stores
 * them. The cache file's name is a hash over path, size and modification time, so an edited file
 * looks under another name. A hit is touched and returned; a miss runs the media summary, and a
 * failed store is logged while the caller still gets the rows.
 */
#include "thumbs/waveform_tracks.h"

#include <fmt/format.h>

#include "base/escaped_name.h"
#include "base/fnv1a64.h"
#include "base/logging.h"
#include "base/read_file.h"
#include "base/text.h"
#include "base/unix_nanos.h"
#include "media/waveform.h"
#include "thumbs/disk_cache.h"

namespace fs = std::filesystem;

namespace reelwarden::thumbs {
namespace {

constexpr std::uint64_t sampling_size = 1'073'741'824;  // 1 GiB
constexpr std::uint64_t sampling_window = 1024;

// A file for 2 tracks must be exactly 1 + 2 × 4096 = 8193 bytes. Any other length, such as a
// truncated file, counts as a miss and is recomputed; the slices below rely on this check to stay
// in bounds.
std::optional<std::vector<std::vector<std::uint8_t>>> read_tracks(const fs::path& file) {
    const auto read = base::read_whole_file(file);
    if (!read || read->empty()) return std::nullopt;
    const std::string& bytes = *read;
    // Without the cast a count above 127 could turn negative and become a huge size.
    const std::size_t count = static_cast<unsigned char>(bytes[0]);
    if (count == 0 || bytes.size() - 1 != count * track_columns) return std::nullopt;
    std::vector<std::vector<std::uint8_t>> rows(count);
    for (std::size_t t = 0; t < count; ++t)
        rows[t].assign(bytes.begin() + std::ptrdiff_t(1 + t * track_columns),
                       bytes.begin() + std::ptrdiff_t(1 + (t + 1) * track_columns));
    return rows;
}

}  // namespace

std::string tracks_key(const fs::path& path, std::uint64_t size, std::uint64_t mtime_nanos) {
    return fmt::format("tracks1|{}|{}|{}", base::escaped_path(path), size, mtime_nanos);
}

std::expected<std::vector<std::vector<std::uint8_t>>, std::string> waveform_tracks_job(
    const fs::path& path, const std::shared_ptr<DiskCache>& cache) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) return std::unexpected(error.message());
    // Size and time are read before the peaks are computed, so peaks of a file that changes
    // meanwhile lie under its old key.
    const auto modified = fs::last_write_time(path, error);
    if (error) return std::unexpected(error.message());
    const fs::path file = cache->dir() /
                          (base::fnv1a64_hex(tracks_key(path, size, base::unix_nanos(modified))) + ".peaks");
    if (auto cached = read_tracks(file)) {
        touch_cache_file(file);
        return std::move(*cached);
    }
    auto summary = media::audio_waveform_summary(path, track_columns, sampling_size, sampling_window, true);
    if (!summary) return std::unexpected(media::describe(summary.error()));
    // The count must fit in the one leading byte; with 256 tracks or more the rows are returned
    // but not cached.
    if (summary->size() <= 255) {
        std::string bytes(1, static_cast<char>(summary->size()));
        for (const auto& row : *summary) bytes.append(row.begin(), row.end());
        if (auto stored = cache->store(file, std::move(bytes)); !stored)
            base::logging::get("reelwarden::thumbs")
                ->debug("waveform cache write failed ({}): {}", file.string(), stored.error());
    }
    return std::move(*summary);
}

}  // namespace reelwarden::thumbs
