#pragma once
// The program's two caches, built once at start: the thumbnail and waveform disk cache and the sort cache.
#include <memory>

#include "settings/sections.h"
#include "thumbs/disk_cache.h"

namespace reelwarden::thumbs::sort_cache {
struct SortCache;
}

namespace reelwarden::thumbs {

struct Caches {
    std::shared_ptr<thumbs::DiskCache> disk;
    std::shared_ptr<sort_cache::SortCache> sort;
};

// Builds both caches and starts, each on a detached thread, the disk cache's trim and the sort cache's
// sweep of expired files.
Caches start_caches(const settings::CacheSettings& settings);

// The exit step: empties the disk cache when the settings ask for it.
void empty_disk_cache_on_exit(const settings::CacheSettings& settings, thumbs::DiskCache& cache);

}  // namespace reelwarden::thumbs
