/*
 * Exercises the thumbnail disk cache on real files in temporary folders: which names count as its
 * own, how limits follow from the settings, and what trimming, storing, clearing and touching
 * leave behind. A file's modification time stands for its last use, so the tests age files with
 * set_age and then compare the folder through names_in. The limits given at construction or by
 * set_limits decide what trim removes, and store runs a trim by itself once enough has been
 * written. The free-space test mounts a small volume and is skipped without root.
 */
#include "thumbs/disk_cache.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <algorithm>
#include <fmt/format.h>
#include <atomic>
#include <thread>

#include "base/fnv1a64.h"
#include "base/format_bytes.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace reelwarden::thumbs {
namespace {

using testing::TempDir;
using testing::write_file;

// A negative age gives a time in the future, which the expiry test uses.
void set_age(const fs::path& path, std::chrono::seconds age) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

// Sorted because directory_iterator promises no order, while the tests compare whole lists.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The hex form has 16 lower-case digits, which is the length is_cache_file_name asks for in front
// of the extension.
TEST(Fnv1a64, KnownValues) {
    EXPECT_EQ(base::fnv1a64_hex(""), "cbf29ce484222325");
    EXPECT_EQ(base::fnv1a64_hex("abc"), "e71fa2190541574b");
    EXPECT_EQ(base::fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
}

TEST(DiskCache, CacheFileNames) {
    struct Case {
        std::string_view name;
        bool expected;
    };
    // A cache name is exactly 16 hex digits in either case followed by .jpg or .peaks in lower
    // case. One digit more or less, a letter past f or another extension makes the file foreign to
    // the cache. The .tmp name is refused here too; trim and clear deal with temporary files
    // separately.
    for (const Case& c :
         {Case{"0123456789abcdef.jpg", true}, Case{"0123456789ABCDEF.peaks", true}, Case{"0123456789abcdef.JPG", false},
          Case{"0123456789abcdeg.jpg", false}, Case{"0123456789abcde.jpg", false}, Case{"0123456789abcdef0.jpg", false},
          Case{"0123456789abcdef.jpeg", false}, Case{"0123456789abcdef.99.tmp", false}, Case{"notes.txt", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_cache_file_name(c.name), c.expected);
    }
}

TEST(DiskCache, ListsOnlyCacheFiles) {
    TempDir dir;
    write_file(dir / "0123456789ABCDEF.jpg", "a");
    write_file(dir / "0123456789abcdef.peaks", "bb");
    write_file(dir / "notes.txt", "c");
    write_file(dir / "0123456789abcdef.JPG", "d");
    // A folder and a symbolic link, both with well-formed names: only regular files are listed, so
    // neither may show up.
    fs::create_directory(dir / "1111111111111111.jpg");
    fs::create_symlink(dir / "notes.txt", dir / "2222222222222222.jpg");
    auto entries = DiskCache::list_entries(dir.path());
    // Upper case comes before lower case in byte order, so the .jpg is entry 0.
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.path < b.path; });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, dir / "0123456789ABCDEF.jpg");
    EXPECT_EQ(entries[0].size, 1u);
    EXPECT_EQ(entries[1].path, dir / "0123456789abcdef.peaks");
    EXPECT_EQ(entries[1].size, 2u);
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(DiskCache::list_entries(dir / "missing").empty());
}

TEST(DiskCache, LimitsFromSettings) {
    settings::CacheSettings settings;
    // The defaults are 1024 MiB in use at most, 100 MiB left free on the volume and five days
    // since the last use.
    EXPECT_EQ(disk_cache_limits(settings),
              (DiskCacheLimits{1024 * 1048576ULL, 100 * 1048576ULL, std::chrono::seconds(5 * 86400)}));
    settings.expire = false;
    // No value means that age never removes a file. That differs from expire_days 0 below, which
    // is a real limit of zero seconds.
    EXPECT_EQ(disk_cache_limits(settings).max_age, std::nullopt);
    settings.expire = true;
    settings.expire_days = 0;
    EXPECT_EQ(disk_cache_limits(settings).max_age, std::chrono::seconds(0));
    settings.location = settings::StoredPath("/media/fast");
    // The cache keeps to its own thumbs folder below the configured location.
    EXPECT_EQ(make_disk_cache(settings)->dir(), fs::path("/media/fast/thumbs"));
}

TEST(DiskCache, TrimExpiresByLastUse) {
    TempDir dir;
    DiskCache cache(dir.path(), {.max_bytes = 1 << 30, .reserve_bytes = 0, .max_age = 5 * 24h});
    write_file(dir / "aaaaaaaaaaaaaaaa.jpg", "old");
    write_file(dir / "bbbbbbbbbbbbbbbb.jpg", "recent");
    write_file(dir / "cccccccccccccccc.peaks", "future");
    set_age(dir / "aaaaaaaaaaaaaaaa.jpg", 5 * 24h + 1s);
    // Ten seconds short of the limit, not one, so that the time the test takes to reach trim
    // cannot push the file over it. The file dated a day ahead counts as unused for no time at all
    // and stays.
    set_age(dir / "bbbbbbbbbbbbbbbb.jpg", 5 * 24h - 10s);
    set_age(dir / "cccccccccccccccc.peaks", -24h);
    // One file removed with the three bytes of "old".
    EXPECT_EQ(cache.trim(), (RemovedFiles{1, 3}));
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"bbbbbbbbbbbbbbbb.jpg", "cccccccccccccccc.peaks"}));

    DiskCache never_expires(dir.path(), {.max_bytes = 1 << 30, .reserve_bytes = 0, .max_age = std::nullopt});
    set_age(dir / "bbbbbbbbbbbbbbbb.jpg", 400 * 24h);
    EXPECT_EQ(never_expires.trim(), (RemovedFiles{}));
}

TEST(DiskCache, TrimRemovesTheOldestBeyondTheSizeLimit) {
    TempDir dir;
    DiskCache cache(dir.path(), {.max_bytes = 1000, .reserve_bytes = 0, .max_age = std::nullopt});
    const std::vector<std::string> names = {"0000000000000001.jpg", "0000000000000002.jpg", "0000000000000003.jpg",
                                            "0000000000000004.jpg"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Four files of 300 bytes, aged ten, nine, eight and seven hours, so the order of removal
        // is fixed by time.
        write_file(dir / names[i], std::string(300, 'x'));
        set_age(dir / names[i], std::chrono::hours(10 - i));  // the first is the oldest
    }
    // 1200 bytes against 1000: the oldest file (300 bytes) covers the 200 over the limit.
    EXPECT_EQ(cache.trim(), (RemovedFiles{1, 300}));
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>(names.begin() + 1, names.end())));
}

TEST(DiskCache, StoreTrimsOnceATenthOfTheLimitWasWritten) {
    TempDir dir;
    // A tenth of this limit is 1000 bytes. The expired sentinel tells whether a trim ran, since a
    // trim is what would delete it.
    DiskCache cache(dir.path(), {.max_bytes = 10'000, .reserve_bytes = 0, .max_age = 1h});
    const fs::path sentinel = dir / "ffffffffffffffff.jpg";  // expired: the next trim removes it
    write_file(sentinel, "s");
    set_age(sentinel, 2h);
    ASSERT_TRUE(cache.store(dir / "0000000000000001.jpg", std::string(1000, 'a')));
    EXPECT_TRUE(fs::exists(sentinel));  // exactly a tenth: no trim
    // One more byte makes 1001 written through this cache, past the 1000, so this store trims
    // before it returns.
    ASSERT_TRUE(cache.store(dir / "0000000000000002.peaks", "b"));
    EXPECT_FALSE(fs::exists(sentinel));
    EXPECT_EQ(testing::read_file(dir / "0000000000000001.jpg"), std::string(1000, 'a'));
}

TEST(DiskCache, StaleTemporaryFiles) {
    TempDir dir;
    DiskCache cache(dir.path(), {.max_bytes = 1 << 30, .reserve_bytes = 0, .max_age = std::nullopt});
    // The first two names have the 16 hex digits of a cache entry, so they are temporary files of
    // the cache. The zzzz one is not and stays at any age.
    write_file(dir / "0123456789abcdef.99.tmp", "young");
    write_file(dir / "0123456789abcdee.99.tmp", "old");
    write_file(dir / "zzzz.99.tmp", "foreign");
    // The age limit lies between 59 and 61 minutes, so a temporary file that another store may
    // still be writing survives a trim.
    set_age(dir / "0123456789abcdef.99.tmp", 59min);
    set_age(dir / "0123456789abcdee.99.tmp", 61min);
    set_age(dir / "zzzz.99.tmp", 48h);
    cache.trim();
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"0123456789abcdef.99.tmp", "zzzz.99.tmp"}));
    // clear goes by the name alone, so the young temporary file that trim spared is removed now.
    EXPECT_EQ(cache.clear(), (RemovedFiles{}));  // temporary files are not counted
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"zzzz.99.tmp"}));
}

TEST(DiskCache, TouchMovesTheLastUseAtMostHourly) {
    TempDir dir;
    // These are not cache names: touch_cache_file takes whatever path it is given.
    write_file(dir / "a.jpg", "a");
    write_file(dir / "b.jpg", "b");
    set_age(dir / "a.jpg", 30min);
    set_age(dir / "b.jpg", 2h);
    const auto a_before = fs::last_write_time(dir / "a.jpg");
    touch_cache_file(dir / "a.jpg");
    touch_cache_file(dir / "b.jpg");
    // A missing file has to be passed over quietly; an exception here would fail the test.
    touch_cache_file(dir / "missing.jpg");
    // Thirty minutes is below the hour, so the time must be unchanged to the tick, while the
    // two-hour-old file moves to now.
    EXPECT_EQ(fs::last_write_time(dir / "a.jpg"), a_before);
    EXPECT_LT(fs::file_time_type::clock::now() - fs::last_write_time(dir / "b.jpg"), 1min);
}

TEST(DiskCache, MeasuresAndEmpties) {
    TempDir dir;
    auto cache = std::make_shared<DiskCache>(dir / "thumbs", DiskCacheLimits{1 << 30, 0, std::nullopt});
    // The flag chooses between emptying (true) and measuring (false). The report carries it as its
    // last field, which lets the status text tell "was already empty" from "is empty".
    EXPECT_EQ(disk_cache_job(cache, true), (DiskCacheReport{0, 0, true}));
    ASSERT_TRUE(cache->store(cache->dir() / "0123456789abcdef.jpg", std::string(12'345, 'x')));
    write_file(cache->dir() / "keep.txt", "foreign");
    EXPECT_EQ(disk_cache_job(cache, false), (DiskCacheReport{1, 12'345, false}));
    EXPECT_EQ(disk_cache_status_text(disk_cache_job(cache, false)),
              "In use: " + base::format_bytes(12'345) + " for 1 thumbnail.");
    EXPECT_EQ(disk_cache_status_text({0, 0, true}), "The disk cache was already empty.");
    EXPECT_EQ(disk_cache_status_text({0, 0, false}), "The disk cache is empty.");
    EXPECT_EQ(disk_cache_status_text({3, 40'000, true}),
              "Emptied: removed 3 thumbnails (" + base::format_bytes(40'000) + ").");
    EXPECT_EQ(disk_cache_job(cache, true), (DiskCacheReport{1, 12'345, true}));
    // The foreign file is left out of the counts above and survives the emptying.
    EXPECT_EQ(names_in(cache->dir()), (std::vector<std::string>{"keep.txt"}));
}

TEST(DiskCache, ConcurrentStoresOfOneEntryNeverLeaveATornFile) {
    TempDir dir;
    DiskCache cache(dir.path(), {.max_bytes = 1 << 30, .reserve_bytes = 0, .max_age = std::nullopt});
    const fs::path entry = dir / "0123456789abcdef.jpg";
    constexpr std::size_t size = 256 * 1024;
    std::atomic<bool> stop = false;
    std::atomic<int> torn = 0;
    std::vector<std::jthread> writers;
    // Each of the six threads writes a single letter, so a whole file is 256 KiB of one letter. A
    // mixture or another length means the reader saw a half-written file.
    for (char fill = 'a'; fill < 'a' + 6; ++fill)
        writers.emplace_back([&, fill] {
            for (int i = 0; i < 30; ++i) ASSERT_TRUE(cache.store(entry, std::string(size, fill)));
        });
    std::jthread reader([&] {
        while (!stop) {
            const std::string seen = testing::read_file(entry);
            // The reader may look before the first store has put the file there, so an empty
            // result proves nothing.
            if (seen.empty()) continue;
            if (seen.size() != size || std::count(seen.begin(), seen.end(), seen[0]) != std::ptrdiff_t(size)) ++torn;
        }
    });
    // The writers are joined before stop is set, which keeps the reader looking for as long as
    // anything is written.
    for (auto& writer : writers) writer.join();
    stop = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    // After 180 stores no temporary file may be left beside the entry.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"0123456789abcdef.jpg"}));
}

// A small tmpfs whose free space the test controls.
class SmallVolume {
public:
    explicit SmallVolume(const fs::path& where) : where_(where) {
        fs::create_directories(where_);
        // A refused mount is remembered, not thrown, so that the test can skip itself.
        mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=4m") == 0;
    }
    ~SmallVolume() {
        // MNT_DETACH takes the volume out of the tree at once, even if something still has a file
        // open on it.
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    fs::path where_;
    bool mounted_ = false;
};

TEST(DiskCache, KeepsTheFreeSpaceReserve) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    TempDir dir;
    // Declared after dir and therefore destroyed before it: the volume has to be unmounted before
    // the folder it sits on goes.
    SmallVolume volume(dir / "volume");
    if (!volume.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const fs::path folder = dir / "volume/thumbs";
    const std::string mebibyte(1 << 20, 'm');
    for (int i = 1; i <= 3; ++i) {
        const fs::path file = folder / fmt::format("000000000000000{}.jpg", i);
        write_file(file, mebibyte);
        set_age(file, std::chrono::hours(10 - i));
    }
    // About 1 MiB free against a 1.5 MiB reserve: removing the oldest file is enough.
    DiskCache cache(folder, {.max_bytes = 1 << 30, .reserve_bytes = 3 << 19, .max_age = std::nullopt});
    EXPECT_EQ(cache.trim().files, 1u);
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"0000000000000002.jpg", "0000000000000003.jpg"}));

    // A reserve larger than the volume: the store trims everything, still finds no room and writes nothing.
    cache.set_limits({.max_bytes = 1 << 30, .reserve_bytes = 64 << 20, .max_age = std::nullopt});
    // store answers true although nothing was written, so true does not prove that the file
    // exists. The reserve of 64 MiB can never be met on a volume of 4 MiB, whatever is removed.
    EXPECT_TRUE(cache.store(folder / "0000000000000009.jpg", "small"));
    EXPECT_TRUE(names_in(folder).empty());
}

}  // namespace
}  // namespace reelwarden::thumbs
