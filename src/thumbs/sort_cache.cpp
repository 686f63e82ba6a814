/*
 * Keeps one JSON file per opened folder in a cache directory, and loads, replaces, expires and
 * counts those files. save compares its entries with what load returns and rewrites the file only
 * when they differ, holding a lock chosen by the file's path; load takes no lock of its own.
 * Expiry goes by modification time, which save renews even when the contents are the same.
 */
#include "thumbs/sort_cache.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <mutex>

#include "base/fnv1a64.h"
#include "base/logging.h"
#include "base/read_file.h"
#include "base/stored_text.h"
#include "platform/file_ops.h"
#include "settings/stored_path.h"
#include "thumbs/cache_folder.h"

namespace fs = std::filesystem;

namespace reelwarden::thumbs::sort_cache {
namespace {

bool is_sort_cache_name(std::string_view name) { return is_hashed_name(name, {".json", ".json.tmp"}); }

// Saves of one folder share the same temporary name, so they take turns; a lock per hash stripe
// keeps that cheap without a table that grows with every folder ever opened.
std::mutex& save_lock_for(const fs::path& file) {
    // Two folders can share a stripe and then merely wait for each other. save holds just one of
    // these locks at a time, so the sharing cannot deadlock.
    static std::array<std::mutex, 64> locks;
    return locks[base::fnv1a64(file.native()) % locks.size()];
}

std::string folders_text(std::uint64_t count) {
    return count == 1 ? std::string("1 folder") : fmt::format("{} folders", count);
}

}  // namespace

std::uint64_t expiry_secs(const settings::CacheSettings& settings) {
    // Widened to 64 bits before multiplying: 30 days give 2,592,000 seconds. A setting of 0 days
    // must become 1 here, because a result of 0 switches the sweep off.
    return settings.sort_expire ? std::uint64_t{std::max<std::uint32_t>(settings.sort_expire_days, 1)} * 86'400 : 0;
}

std::shared_ptr<SortCache> make_sort_cache(const settings::CacheSettings& settings) {
    return std::make_shared<SortCache>(cache_folder(settings.location, "sort", "reelwarden-sort"),
                                       expiry_secs(settings));
}

fs::path file_path(const fs::path& cache_dir, const fs::path& folder) {
    return cache_dir / (base::fnv1a64_hex(base::stored_text(folder.native())) + ".json");
}

FolderFile load(const fs::path& cache_dir, const fs::path& folder) {
    const auto text = base::read_whole_file(file_path(cache_dir, folder));
    if (!text) return {};
    auto file = parse(*text);
    // Folders whose paths hash alike share a file name, so the stored path is compared too. A file
    // in another format version counts as absent.
    if (!file || file->version != format_version ||
        !settings::StoredPath::same_path(file->dir.native(), folder.native()))
        return {};
    return std::move(*file);
}

void save(const fs::path& cache_dir, const fs::path& folder, std::map<std::string, Entry> entries) {
    const fs::path path = file_path(cache_dir, folder);
    std::lock_guard turn(save_lock_for(path));
    // No entries means no file: load gives an empty FolderFile for a missing one.
    if (entries.empty()) {
        std::error_code ignored;
        fs::remove(path, ignored);
        return;
    }
    const FolderFile updated{format_version, folder, std::move(entries)};
    // A missing or rejected file loads with version 0, so it differs from updated and gets
    // written. The lock is already held, so no other save in this process changes the file between
    // this comparison and the write.
    if (load(cache_dir, folder) == updated) {
        // Unchanged bytes stay; the new time tells the expiry sweep the folder is still in use.
        std::error_code ignored;
        fs::last_write_time(path, fs::file_time_type::clock::now(), ignored);
        return;
    }

    const auto log = base::logging::get("reelwarden::sort_cache");
    std::error_code error;
    fs::create_directories(cache_dir, error);
    if (error) return log->warn("sort cache: cannot write {}: {}", path.string(), error.message());
    const auto text = serialize(updated);
    if (!text) return log->warn("sort cache: cannot write {}: {}", path.string(), "a tag text is not valid UTF-8");
    if (auto written = platform::replace_file_durably(path, *text); !written)
        log->warn("sort cache: cannot write {}: {}", path.string(), written.error());
}

std::vector<CacheEntry> list_files(const fs::path& cache_dir) {
    return list_cache_files(cache_dir, is_sort_cache_name);
}

void sort_cache_expire_thread(std::shared_ptr<SortCache> cache) {
    // Read once, so a setting changed during the sweep does not affect it.
    const std::chrono::seconds expiry(cache->expiry_secs.load());
    if (expiry.count() == 0) return;
    const auto now = fs::file_time_type::clock::now();
    for (const CacheEntry& file : list_files(cache->dir)) {
        // A file dated in the future is kept. With an expiry of one day, a file exactly 86,400
        // seconds old stays and an older one goes.
        if (now <= file.modified || now - file.modified <= expiry) continue;
        std::error_code ignored;
        fs::remove(file.path, ignored);
    }
}

std::uint64_t sort_cache_job(const std::shared_ptr<SortCache>& cache, bool empty) {
    std::uint64_t count = 0;
    for (const CacheEntry& file : list_files(cache->dir)) {
        // When emptying, each successful removal adds 1 and a failed one adds nothing. Otherwise
        // the extension decides: that of "x.json.tmp" is ".tmp", so an unfinished file is not
        // counted as a folder.
        std::error_code error;
        if (empty)
            count += fs::remove(file.path, error) && !error;
        else
            count += file.path.extension() == ".json";
    }
    return count;
}

std::string sort_cache_status_text(bool emptied, std::uint64_t count) {
    if (emptied)
        return count == 0 ? "The sort cache was already empty."
                          : fmt::format("Emptied: removed {}.", folders_text(count));
    return count == 0 ? "The sort cache is empty." : fmt::format("Holds {}.", folders_text(count));
}

}  // namespace reelwarden::thumbs::sort_cache
