/*
 * Checks the two caches as the program starts and stops them: start_caches puts them in thumbs and
 * sort below the configured location and has outdated files deleted, and empty_disk_cache_on_exit
 * removes the thumbnails when the settings ask for it.
 */
#include "thumbs/caches.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/test_support.h"
#include "thumbs/sort_cache.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace reelwarden::thumbs {
namespace {

using testing::TempDir;

TEST(Caches, StartUpTrimsAndSweepsAndExitEmpties) {
    TempDir dir;
    settings::CacheSettings settings;
    settings.location = settings::StoredPath(dir.path());
    const fs::path old_thumb = dir / "thumbs/0123456789abcdef.jpg", old_sort = dir / "sort/0123456789abcdef.json",
                   fresh_thumb = dir / "thumbs/0123456789abcdee.peaks";
    for (const fs::path& file : {old_thumb, old_sort, fresh_thumb}) testing::write_file(file, "x");
    // Six days is past the five-day default for thumbnails; fresh_thumb keeps its new time and has
    // to survive.
    fs::last_write_time(old_thumb, fs::file_time_type::clock::now() - 6 * 24h);
    fs::last_write_time(old_sort, fs::file_time_type::clock::now() - 2 * 24h);

    const Caches caches = start_caches(settings);
    EXPECT_EQ(caches.disk->dir(), dir / "thumbs");
    EXPECT_EQ(caches.sort->dir, dir / "sort");
    // The old files may go after start_caches has returned, so this polls up to 200 times 10 ms,
    // about two seconds.
    for (int i = 0; i < 200 && (fs::exists(old_thumb) || fs::exists(old_sort)); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(fs::exists(old_thumb));
    EXPECT_FALSE(fs::exists(old_sort));
    EXPECT_TRUE(fs::exists(fresh_thumb));

    empty_disk_cache_on_exit(settings, *caches.disk);
    EXPECT_TRUE(fs::exists(fresh_thumb));
    settings.empty_on_exit = true;
    empty_disk_cache_on_exit(settings, *caches.disk);
    EXPECT_FALSE(fs::exists(fresh_thumb));
}

}  // namespace
}  // namespace reelwarden::thumbs
