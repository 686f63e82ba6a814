#pragma once
// The per-folder sort cache: size, modification time and tags of each file of a folder opened as a
// contact sheet, so reopening it does not ask ExifTool again for unchanged files.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "settings/sections.h"
#include "thumbs/cache_folder.h"

namespace reelwarden::thumbs::sort_cache {

// 9: MPEG audio files keep the version that their sample rate needs.
inline constexpr std::uint32_t format_version = 9;

struct Entry {
    std::uint64_t size = 0;                      // bytes
    std::uint64_t mtime = 0;                     // nanoseconds since 1970-01-01T00:00:00Z
    std::map<std::string, nlohmann::json> tags;  // as the folder loader read them
    bool operator==(const Entry&) const = default;
};

// One folder's file. Names are ordered by their bytes; the file stores them, and the folder's path, as
// base/stored_text.h does.
struct FolderFile {
    std::uint32_t version = 0;
    std::filesystem::path dir;
    std::map<std::string, Entry> files;
    bool operator==(const FolderFile&) const = default;
};

// The cache folder and the age after which the start-up sweep deletes a file (0: never).
struct SortCache {
    SortCache(std::filesystem::path dir, std::uint64_t expiry_secs) : dir(std::move(dir)), expiry_secs(expiry_secs) {}
    const std::filesystem::path dir;
    std::atomic<std::uint64_t> expiry_secs;
};

// "sort" in the cache location; the expiry counts 0 days as 1.
std::shared_ptr<SortCache> make_sort_cache(const settings::CacheSettings& settings);
std::uint64_t expiry_secs(const settings::CacheSettings& settings);

// "<fnv1a64 of the folder path's stored text>.json" in `cache_dir`.
std::filesystem::path file_path(const std::filesystem::path& cache_dir, const std::filesystem::path& folder);

// The stored file when it is valid and belongs to `folder`; otherwise an empty FolderFile.
FolderFile load(const std::filesystem::path& cache_dir, const std::filesystem::path& folder);

// Brings the folder's file up to date with `entries`: deleted when there are none, only given the
// current time when equal, else rewritten whole. Saves of one folder run one at a time. Failures are logged.
void save(const std::filesystem::path& cache_dir, const std::filesystem::path& folder,
          std::map<std::string, Entry> entries);

// The compact JSON text of a file; none for a tag text that is not valid UTF-8.
std::optional<std::string> serialize(const FolderFile& file);
// The file read back from its text; none when it is malformed.
std::optional<FolderFile> parse(std::string_view text);

// The cache's files, finished (".json") and left-over temporary ones (".json.tmp").
std::vector<CacheEntry> list_files(const std::filesystem::path& cache_dir);

// The start-up sweep, run once on a thread of its own: deletes files older than the expiry.
void sort_cache_expire_thread(std::shared_ptr<SortCache> cache);

// The Preferences window's task: the number of folders held, or of files deleted when emptying.
std::uint64_t sort_cache_job(const std::shared_ptr<SortCache>& cache, bool empty);
// "Holds 2 folders.", "Emptied: removed 1 folder." and the texts for an empty cache.
std::string sort_cache_status_text(bool emptied, std::uint64_t count);

}  // namespace reelwarden::thumbs::sort_cache
