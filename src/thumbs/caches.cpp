/*
 * Builds the two caches, starts their background clean-up and, at exit, empties the disk cache if
 * the settings say so.
 */
#include "thumbs/caches.h"

#include "base/logging.h"
#include "platform/thread_start.h"
#include "thumbs/sort_cache.h"

namespace reelwarden::thumbs {

Caches start_caches(const settings::CacheSettings& settings) {
    Caches caches{thumbs::make_disk_cache(settings), sort_cache::make_sort_cache(settings)};
    // The lambda holds its own shared_ptr, so the cache outlives the returned Caches if the thread
    // is still running.
    platform::start_detached_thread("failed to spawn thread",
                                    [disk = caches.disk] { thumbs::disk_cache_trim_thread(disk); });
    platform::start_detached_thread("failed to spawn thread",
                                    [sort = caches.sort] { sort_cache::sort_cache_expire_thread(sort); });
    return caches;
}

void empty_disk_cache_on_exit(const settings::CacheSettings& settings, thumbs::DiskCache& cache) {
    if (!settings.empty_on_exit) return;
    // clear() runs as an argument of the log call, whatever the log level.
    base::logging::get("reelwarden")->info("thumbnail cache emptied on exit: {} files", cache.clear().files);
}

}  // namespace reelwarden::thumbs
