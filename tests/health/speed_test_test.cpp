/*
 * Runs the speed test for real in small folders and checks its result, its progress and that its
 * file is gone afterwards, whether the run completes, is stopped or fails. A run writes the
 * requested size in blocks and reads it back, and both halves count equally towards one
 * percentage. Failures come back as a result kind with an error text. Two helpers are tested by
 * table alone: one decides when a new percentage is posted, the other picks the size from the free
 * space.
 */
#include "health/speed_test.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#ifndef _WIN32
#include "support/refusing_fs.h"
#include "support/volume_fixture.h"
#endif

namespace fs = std::filesystem;
using reelwarden::health::speed_test_job;
using reelwarden::health::SpeedTestResult;
using reelwarden::testing::TempDir;
#ifndef _WIN32
using reelwarden::testing::MountedTmpfs;
#endif
using Kind = SpeedTestResult::Kind;

namespace {

// Has to be wider than 32 bits signed: 4000 * mib in the table of sizes is 4194304000.
constexpr std::uint64_t mib = 1024 * 1024;

#ifdef _WIN32
constexpr const char* no_mounts = "a Windows program mounts no small tmpfs or FUSE file system";
#endif

// A directory iterator equals the end iterator only when there is no entry. Folders are entries
// too, so one left behind is also noticed.
bool no_files_in(const fs::path& folder) { return fs::directory_iterator(folder) == fs::directory_iterator(); }

struct Recorded {
    std::vector<std::int32_t> percents;
    // The callback keeps a pointer to this object, so a Recorded must stay alive and in place
    // until the job has returned.
    reelwarden::health::SpeedTestProgress sink() {
        return [this](float, std::int32_t percent) { percents.push_back(percent); };
    }
};

}  // namespace

TEST(SpeedTest, SmallSizesWriteOneBlock) {
    // Size 0 has to behave like 1 MiB: a block is still written and read, so both rates are above
    // zero and progress goes to 50 and then 100.
    for (std::uint64_t size : {std::uint64_t(0), 1 * mib}) {
        SCOPED_TRACE(size);
        TempDir dir;
        Recorded progress;
        const auto result = speed_test_job(dir.path(), size, nullptr, progress.sink());
        ASSERT_EQ(result.kind, Kind::Done) << result.error;
        EXPECT_GT(result.write_bps, 0);
        EXPECT_GT(result.read_bps, 0);
        EXPECT_EQ(progress.percents, (std::vector<std::int32_t>{50, 100}));
        EXPECT_TRUE(no_files_in(dir.path()));
    }
}

TEST(SpeedTest, ProgressOncePerPercentUpToTheEnd) {
    TempDir dir;
    Recorded progress;
    // The folder doesn't exist, and "new" must not be left behind either. A size of 10 MiB is 20
    // MiB of work: the first write gives 4/20, or 20 percent, the last 10/20, or 50, and the first
    // read 14/20, or 70.
    const auto result = speed_test_job(dir / "new/folder", 10 * mib, nullptr, progress.sink());
    ASSERT_EQ(result.kind, Kind::Done) << result.error;
    // Writes of 4, 4 and 2 MiB, then reads until a read returns nothing.
    EXPECT_EQ(progress.percents, (std::vector<std::int32_t>{20, 40, 50, 70, 90, 100}));
    EXPECT_TRUE(no_files_in(dir.path()));
}

TEST(SpeedTest, StopDuringTheWriteRemovesTheFile) {
    TempDir dir;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    int updates = 0;
    // The flag is set after the first 4 MiB of 64, so the job has to look at it between blocks and
    // then remove a partly written file.
    const auto result = speed_test_job(dir.path(), 64 * mib, cancel, [&](float, std::int32_t) {
        ++updates;
        cancel->store(true);
    });
    EXPECT_EQ(result.kind, Kind::Stopped);
    EXPECT_EQ(updates, 1);  // the next block was not written
    EXPECT_TRUE(no_files_in(dir.path()));
}

TEST(SpeedTest, NoFolderLeft) {
    // Both the cancel flag and the callback may be null. The whole result is compared, so the
    // rates must stay at their defaults.
    const auto result = speed_test_job("gone-drive/Ingest", 4 * mib, nullptr, nullptr);
    EXPECT_EQ(result, (SpeedTestResult{.kind = Kind::Failed, .error = "The destination isn't there."}));
}

TEST(SpeedTest, AFullDiskFailsAndLeavesNoFile) {
#ifdef _WIN32
    GTEST_SKIP() << no_mounts;
#else
    std::string why;
    const auto tmpfs = MountedTmpfs::create(6, why);
    if (!tmpfs) GTEST_SKIP() << why;
    // The first 4 MiB block fits into the 6 MiB volume and the second doesn't, so writing fails
    // with a partial file to remove. On Linux, error 28 is ENOSPC.
    const auto result = speed_test_job(tmpfs->root(), 16 * mib, nullptr, nullptr);
    EXPECT_EQ(result.kind, Kind::Failed);
    EXPECT_NE(result.error.find("(os error 28)"), std::string::npos) << result.error;
    EXPECT_TRUE(no_files_in(tmpfs->root()));
#endif
}

TEST(SpeedTest, RunsOnAFileSystemThatRefusesDirectReads) {
#ifdef _WIN32
    GTEST_SKIP() << no_mounts;
#else
    std::string why;
    const auto tmpfs = MountedTmpfs::create(16, why);  // older kernels' tmpfs refuses O_DIRECT
    if (!tmpfs) GTEST_SKIP() << why;
    const auto result = speed_test_job(tmpfs->root(), 8 * mib, nullptr, nullptr);
    // Only the outcome is checked, not which way the data was read, so the test holds whether or
    // not this kernel's tmpfs takes O_DIRECT.
    ASSERT_EQ(result.kind, Kind::Done) << result.error;
    EXPECT_TRUE(no_files_in(tmpfs->root()));
#endif
}

// Some file systems refuse O_DIRECT at the open (EOPNOTSUPP) or take it and refuse the reads (EINVAL):
// the test then reads back through a cache emptied first, as the verification of a copy does.
TEST(SpeedTest, RunsWhereTheFileSystemRefusesDirectReadsAtTheOpenOrAtARead) {
#ifdef _WIN32
    GTEST_SKIP() << no_mounts;
#else
    using reelwarden::testing::RefusingFs;
    for (const auto refuses : {RefusingFs::Refuses::open, RefusingFs::Refuses::read}) {
        SCOPED_TRACE(refuses == RefusingFs::Refuses::open ? "at the open" : "at a read");
        std::string why;
        const RefusingFs fuse(refuses, why);
        // A skip here ends the whole test, not just this round of the loop.
        if (!fuse.mounted()) GTEST_SKIP() << why;
        const auto result = speed_test_job(fuse.root(), 8 * mib, nullptr, nullptr);
        ASSERT_EQ(result.kind, Kind::Done) << result.error;
        EXPECT_TRUE(no_files_in(fuse.root()));
    }
#endif
}

TEST(SpeedTest, ChangedPercent) {
    struct Case {
        std::int32_t last;
        float fraction;
        std::optional<std::int32_t> posted;
    };
    // Percentages are cut off, not rounded: 0.999 is still 99, so 100 appears only at the end. A
    // last value of -1 means nothing was posted yet, which lets 0 through. NaN counts as 0 and
    // 1e30 is held at the largest int32, because converting either straight to an integer is
    // undefined.
    const Case cases[] = {
        {-1, 0.0f, 0},
        {0, 0.004f, std::nullopt},
        {0, 0.015f, 1},
        {49, 0.5f, 50},
        {50, 0.5f, std::nullopt},
        {99, 0.999f, std::nullopt},
        {99, 1.0f, 100},
        {-1, std::numeric_limits<float>::quiet_NaN(), 0},
        {0, 1e30f, std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        // A copy, because changed_percent updates its first argument: it becomes the posted value,
        // or stays as it was when nothing is posted.
        std::int32_t last = c.last;
        EXPECT_EQ(reelwarden::health::changed_percent(last, c.fraction), c.posted);
        EXPECT_EQ(last, c.posted.value_or(c.last));
    }
}

TEST(SpeedTest, SizeForFreeSpace) {
    struct Case {
        std::optional<std::uint64_t> free;
        std::optional<std::uint64_t> size;
    };
    // The size is half the free space, capped at 256 MiB: 100 MiB gives 50, and 4000 MiB gives
    // 256. Below 32 MiB there is no size at all, while unknown free space gets the full 256 MiB.
    const Case cases[] = {
        {std::nullopt, 256 * mib},      {32 * mib - 1, std::nullopt}, {32 * mib, 16 * mib},    {100 * mib, 50 * mib},
        {512 * mib - 2, 256 * mib - 1}, {512 * mib, 256 * mib},       {4000 * mib, 256 * mib},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free.value_or(0));
        EXPECT_EQ(reelwarden::health::speed_test_size_for(c.free), c.size);
    }
}
