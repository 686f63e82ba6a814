#include "cloud/staging_cleaner.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace reelwarden::cloud {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

struct StagingFixture {
    testing::TempDir dir;
    fs::path staging = dir / "cloud-staging";
    UploadQueue queue{std::nullopt,
                      {},
                      [](const std::string&) { return std::expected<std::string, std::string>("s"); },
                      RestoredQueue{}};

    void queue_file(const fs::path& path) {
        Job job;
        job.account = "acc";
        job.path = path;
        job.key = path.filename().string();
        queue.enqueue({job});
    }
};

TEST(StagingCleaner, KeepsQueuedFilesAndPreparedBatchesOnly) {
    StagingFixture f;
    write_file(f.staging / "3/2024/a.xmp", "a");
    write_file(f.staging / "3/2024/b.xmp", "b");
    write_file(f.staging / "4/old.xmp", "old");
    fs::create_directories(f.staging / "5/empty");
    write_file(f.staging / "9/2024/fresh.xmp", "being written");
    write_file(f.staging / "stray.txt", "x");
    write_file(f.dir / "outside.xmp", "outside");
    fs::create_symlink(f.dir / "outside.xmp", f.staging / "3/link.xmp");
    f.queue_file(f.staging / "3/2024/a.xmp");

    clean_cloud_staging(f.staging, f.queue, {9});

    EXPECT_TRUE(fs::exists(f.staging / "3/2024/a.xmp"));
    EXPECT_FALSE(fs::exists(f.staging / "3/2024/b.xmp"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(f.staging / "3/link.xmp")));
    EXPECT_TRUE(fs::exists(f.dir / "outside.xmp"));
    EXPECT_FALSE(fs::exists(f.staging / "4"));
    EXPECT_FALSE(fs::exists(f.staging / "5"));
    EXPECT_FALSE(fs::exists(f.staging / "stray.txt"));
    EXPECT_TRUE(fs::exists(f.staging / "9/2024/fresh.xmp"));

    // Once the batch is queued and its upload gone, everything goes, the staging folder too.
    f.queue.cancel_jobs(std::nullopt);
    clean_cloud_staging(f.staging, f.queue, {});
    EXPECT_FALSE(fs::exists(f.staging));
}

TEST(StagingCleaner, MissingOrLinkedFolderIsLeftAlone) {
    StagingFixture f;
    clean_cloud_staging(f.staging, f.queue, {});
    EXPECT_FALSE(fs::exists(f.staging));
    write_file(f.dir / "real/1/a.xmp", "a");
    fs::create_directory_symlink(f.dir / "real", f.staging);
    clean_cloud_staging(f.staging, f.queue, {});
    EXPECT_TRUE(fs::exists(f.dir / "real/1/a.xmp"));
}

TEST(StagingCleaner, PruneDirReportsWhatStays) {
    testing::TempDir dir;
    write_file(dir / "keep/a", "a");
    write_file(dir / "gone/b", "b");
    EXPECT_FALSE(prune_dir(dir.path(), {dir / "keep/a"}));
    EXPECT_TRUE(fs::exists(dir / "keep/a"));
    EXPECT_FALSE(fs::exists(dir / "gone"));
    EXPECT_TRUE(prune_dir(dir.path(), {}));
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_TRUE(prune_dir(dir / "missing", {}));
}

}  // namespace
}  // namespace reelwarden::cloud
