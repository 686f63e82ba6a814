#pragma once
// The thumbnail and waveform disk cache: one folder of files named by the hash of a key text, kept
// within a size limit, a free-space reserve and an age. A file's modification time is its last use.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/sections.h"
#include "thumbs/cache_folder.h"

namespace reelwarden::thumbs {

struct DiskCacheLimits {
    std::uint64_t max_bytes = 0;                  // size limit
    std::uint64_t reserve_bytes = 0;              // free space to leave on the cache's volume
    std::optional<std::chrono::seconds> max_age;  // none: files never expire
    bool operator==(const DiskCacheLimits&) const = default;
};

// The limits a CacheSettings asks for (MiB and days; 0 days expires everything not used this instant).
DiskCacheLimits disk_cache_limits(const settings::CacheSettings& settings);

struct RemovedFiles {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    bool operator==(const RemovedFiles&) const = default;
};

// Shared by every thread that caches; the limits are locked inside, files are never locked.
class DiskCache {
public:
    DiskCache(std::filesystem::path dir, DiskCacheLimits limits);
    DiskCache(const DiskCache&) = delete;
    DiskCache& operator=(const DiskCache&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    DiskCacheLimits limits() const;
    // Applied settings take effect here at once; the folder only at the next start.
    void set_limits(DiskCacheLimits limits);

    // Writes `bytes` as the cache file `path` (inside dir()) under a temporary name of its own and renames
    // it into place, so a reader only ever sees a whole file. Success also when there was no room for it.
    std::expected<void, std::string> store(const std::filesystem::path& path, std::string bytes);

    // Removes expired files, then the least recently used beyond the size limit or the reserve.
    RemovedFiles trim();
    // Removes every cache file and every temporary file.
    RemovedFiles clear();

    // The cache files of `folder`, in directory order.
    static std::vector<CacheEntry> list_entries(const std::filesystem::path& folder);
    // Removes temporary files last modified more than an hour before `reference`.
    static void remove_stale_temp_files(const std::filesystem::path& folder, std::filesystem::file_time_type reference);

private:
    std::filesystem::path dir_;
    mutable std::mutex limits_mutex_;
    DiskCacheLimits limits_;
    std::atomic<std::uint64_t> written_ = 0;  // bytes stored since the last trim or clear
};

// The cache as the settings ask for it: "thumbs" in the cache location.
std::shared_ptr<DiskCache> make_disk_cache(const settings::CacheSettings& settings);

// 16 hexadecimal digits and ".jpg" or ".peaks".
bool is_cache_file_name(std::string_view name);

// Marks a cache file as used now; at most once an hour, so hits stay cheap.
void touch_cache_file(const std::filesystem::path& path);

// The start-up trim, run once on a thread of its own.
void disk_cache_trim_thread(std::shared_ptr<DiskCache> cache);

// What the Preferences window shows of the cache: measured, or emptied.
struct DiskCacheReport {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    bool emptied = false;
    bool operator==(const DiskCacheReport&) const = default;
};
DiskCacheReport disk_cache_job(const std::shared_ptr<DiskCache>& cache, bool empty);
// "In use: 12 KB for 1 thumbnail.", "Emptied: removed 3 thumbnails (40 KB)." and the texts for an empty cache.
std::string disk_cache_status_text(const DiskCacheReport& report);

}  // namespace reelwarden::thumbs
