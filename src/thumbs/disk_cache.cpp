/*
 * Keeps cached files in one folder and removes the oldest when limits are passed. store() writes a
 * temporary file, renames it into place and calls trim() when space is short or enough bytes have
 * been written since the last one. trim() lists the folder afresh each time, so no index has to
 * match the disk. Modification times carry the order of use: touch_cache_file renews them and
 * trim() sorts by them. Only the limits are under the mutex; the byte count is atomic.
 */
#include "thumbs/disk_cache.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>

#include "base/format_bytes.h"
#include "base/logging.h"
#include "platform/process_id.h"
#include "thumbs/cache_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace reelwarden::thumbs {
namespace {

constexpr std::uint64_t mebibyte = 1'048'576;
// A younger temporary file may belong to a store still in progress, here or in another process.
constexpr auto stale_temp_age = 1h;

std::optional<std::uint64_t> available_space(const fs::path& folder) {
    std::error_code error;
    const fs::space_info space = fs::space(folder, error);
    // No value means the space is unknown; store() and trim() then leave the reserve out of
    // account.
    if (error) return std::nullopt;
    return space.available;
}

bool remove_file(const fs::path& path) {
    std::error_code error;
    // False also when the file was already gone, so the totals count just what this call removed.
    return fs::remove(path, error) && !error;
}

// "<16 digits>.<pid>.<n>.tmp": the process id keeps processes apart, the counter the stores of one process.
fs::path temporary_path_for(const fs::path& path) {
    static std::atomic<std::uint64_t> counter = 0;
    // The temporary file stays in the target's folder, hence on the same volume, which the later
    // rename needs.
    fs::path temporary = path;
    temporary.replace_extension(fmt::format("{}.{}.tmp", platform::current_process_id(), ++counter));
    return temporary;
}

std::expected<void, std::string> write_whole_file(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return std::unexpected(fmt::format("cannot create {}", path.string()));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may show only now; the stream is tested after it.
    out.close();
    if (!out) return std::unexpected(fmt::format("cannot write {}", path.string()));
    return {};
}

}  // namespace

DiskCacheLimits disk_cache_limits(const settings::CacheSettings& settings) {
    // Widened before multiplying: 4096 MiB is 4294967296 bytes, one more than 32 bits hold.
    DiskCacheLimits limits{.max_bytes = std::uint64_t{settings.size_mb} * mebibyte,
                           .reserve_bytes = std::uint64_t{settings.reserve_mb} * mebibyte,
                           .max_age = std::nullopt};
    if (settings.expire) limits.max_age = std::chrono::seconds(std::int64_t{settings.expire_days} * 86'400);
    return limits;
}

DiskCache::DiskCache(fs::path dir, DiskCacheLimits limits) : dir_(std::move(dir)), limits_(limits) {}

DiskCacheLimits DiskCache::limits() const {
    std::lock_guard lock(limits_mutex_);
    return limits_;
}

void DiskCache::set_limits(DiskCacheLimits limits) {
    std::lock_guard lock(limits_mutex_);
    limits_ = limits;
}

std::expected<void, std::string> DiskCache::store(const fs::path& path, std::string bytes) {
    std::error_code error;
    fs::create_directories(dir_, error);
    if (error) return std::unexpected(error.message());
    // One copy of the limits serves this whole store, even if set_limits() runs meanwhile; trim()
    // takes its own.
    const DiskCacheLimits current = limits();

    if (auto space = available_space(dir_); space && *space < current.reserve_bytes + bytes.size()) {
        trim();
        space = available_space(dir_);
        if (space && *space < current.reserve_bytes + bytes.size()) return {};  // no room: computed again next time
    }

    const fs::path temporary = temporary_path_for(path);
    if (auto written = write_whole_file(temporary, bytes); !written) {
        remove_file(temporary);
        return written;
    }
    // An existing file of that name is replaced, so when two threads store the same key the later
    // rename wins.
    fs::rename(temporary, path, error);
    if (error) return std::unexpected(error.message());  // the temporary file goes later, as stale

    // fetch_add returns the count before the addition, so this store's size is added again. With a
    // limit of 500 MiB, a trim follows once more than 50 MiB have been written, which spares
    // listing the folder at each store.
    const std::uint64_t total = written_.fetch_add(bytes.size()) + bytes.size();
    if (current.max_bytes / 10 < total) trim();
    return {};
}

RemovedFiles DiskCache::trim() {
    const auto now = fs::file_time_type::clock::now();
    // Reset before the folder is listed, so bytes stored while the trim runs count towards the
    // next one.
    written_ = 0;
    const DiskCacheLimits current = limits();
    remove_stale_temp_files(dir_, now);

    std::vector<CacheEntry> entries = list_entries(dir_);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CacheEntry& a, const CacheEntry& b) { return a.modified < b.modified; });

    RemovedFiles removed;
    std::vector<CacheEntry> kept;
    for (CacheEntry& entry : entries) {
        // A modification time in the future never counts as expired. With an age of 0, a file from
        // any earlier instant does.
        const bool expired = current.max_age && now > entry.modified && now - entry.modified > *current.max_age;
        if (!expired) {
            kept.push_back(std::move(entry));
        } else if (remove_file(entry.path)) {
            ++removed.files;
            removed.bytes += entry.size;
        }
    }

    std::uint64_t total = 0;
    for (const CacheEntry& entry : kept) total += entry.size;
    // The comparison keeps the unsigned subtraction from wrapping. The larger need covers both
    // limits, since each removed file helps both: 20 MB over the size limit and 50 MB short of the
    // reserve give 50 MB.
    std::uint64_t need = total > current.max_bytes ? total - current.max_bytes : 0;
    if (const auto space = available_space(dir_); space && current.reserve_bytes > *space)
        need = std::max(need, current.reserve_bytes - *space);

    for (auto oldest = kept.begin(); need > 0 && oldest != kept.end(); ++oldest) {
        if (remove_file(oldest->path)) {
            ++removed.files;
            removed.bytes += oldest->size;
        }
        total -= oldest->size;  // even when it could not be removed: it is not counted again
        // Tested before subtracting so that `need` cannot wrap: with 50 needed and files of 30 and
        // 40, the first leaves 20 and the second ends the loop.
        if (oldest->size >= need) break;
        need -= oldest->size;
    }

    if (removed.files > 0)
        base::logging::get("reelwarden::thumbs")
            ->info("thumbnail cache: removed {} files ({} KB), {} KB left", removed.files, removed.bytes / 1024,
                   total / 1024);
    return removed;
}

RemovedFiles DiskCache::clear() {
    RemovedFiles removed;
    for (const CacheEntry& entry : list_entries(dir_)) {
        if (remove_file(entry.path)) {
            ++removed.files;
            removed.bytes += entry.size;
        }
    }
    // A reference two hours ahead makes even a temporary file written just now older than the
    // one-hour limit.
    remove_stale_temp_files(dir_, fs::file_time_type::clock::now() + 2h);
    written_ = 0;
    return removed;
}

std::vector<CacheEntry> DiskCache::list_entries(const fs::path& folder) {
    return list_cache_files(folder, is_cache_file_name);
}

void DiskCache::remove_stale_temp_files(const fs::path& folder, fs::file_time_type reference) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code entry_error;
        const auto modified = it->last_write_time(entry_error);
        // The order matters: the age is computed only when the file is older than the reference.
        if (entry_error || modified >= reference || reference - modified <= stale_temp_age) continue;
        const std::string name = it->path().filename().native();
        if (name.size() < 22 || !name.ends_with(".tmp")) continue;
        // Adding ".jpg" lets the cache's name test check the 16 leading digits, so other programs'
        // .tmp files stay.
        if (!is_cache_file_name(name.substr(0, 16) + ".jpg")) continue;
        remove_file(it->path());
    }
}

std::shared_ptr<DiskCache> make_disk_cache(const settings::CacheSettings& settings) {
    // The folder is not created here; store() does that when it first needs it.
    return std::make_shared<DiskCache>(cache_folder(settings.location, "thumbs", "reelwarden-thumbs"),
                                       disk_cache_limits(settings));
}

bool is_cache_file_name(std::string_view name) { return is_hashed_name(name, {".jpg", ".peaks"}); }

void touch_cache_file(const fs::path& path) {
    std::error_code error;
    const auto modified = fs::last_write_time(path, error);
    if (error) return;
    const auto now = fs::file_time_type::clock::now();
    // Without this renewal a file in constant use would be trimmed by the time it was stored. A
    // time in the future is left alone.
    if (now > modified && now - modified > 1h) fs::last_write_time(path, now, error);
}

void disk_cache_trim_thread(std::shared_ptr<DiskCache> cache) { cache->trim(); }

DiskCacheReport disk_cache_job(const std::shared_ptr<DiskCache>& cache, bool empty) {
    if (empty) {
        const RemovedFiles removed = cache->clear();
        return {removed.files, removed.bytes, true};
    }
    DiskCacheReport report;
    // Measuring removes nothing and leaves temporary files out of the count.
    for (const CacheEntry& entry : DiskCache::list_entries(cache->dir())) {
        ++report.files;
        report.bytes += entry.size;
    }
    return report;
}

std::string disk_cache_status_text(const DiskCacheReport& report) {
    const std::string files = report.files == 1 ? std::string("1 thumbnail")
                                                : fmt::format("{} thumbnails", report.files);
    if (report.emptied)
        return report.files == 0 ? "The disk cache was already empty."
                                 : fmt::format("Emptied: removed {} ({}).", files, base::format_bytes(report.bytes));
    return report.files == 0 ? "The disk cache is empty."
                             : fmt::format("In use: {} for {}.", base::format_bytes(report.bytes), files);
}

}  // namespace reelwarden::thumbs
