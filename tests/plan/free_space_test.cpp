#include "plan/free_space.h"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#ifndef _WIN32
#include <sys/mount.h>
#endif

#include "base/format_bytes.h"
#include "platform/volumes.h"
#include "support/test_support.h"

namespace reelwarden::plan {
namespace {

using reelwarden::testing::TempDir;

constexpr std::uint64_t margin = 64 * 1024 * 1024;

// A tmpfs of a known size, so the free space is exactly what the test expects.
class Tmpfs {
public:
    Tmpfs(const std::filesystem::path& where, const char* size) : where_(where) {
        std::filesystem::create_directories(where_);
#ifndef _WIN32
        mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, size) == 0;
#else
        static_cast<void>(size);
#endif
    }
    ~Tmpfs() {
#ifndef _WIN32
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
#endif
    }
    bool mounted() const { return mounted_; }

private:
    std::filesystem::path where_;
    bool mounted_ = false;
};

#ifdef _WIN32
#define REQUIRE_TMPFS(volume)                                                          \
    GTEST_SKIP() << "a Windows program mounts no tmpfs (the full drive is checked by " \
                    "ingest_run_full_drive_under_wine)"
#else
#define REQUIRE_TMPFS(volume)                                                                   \
    if (!reelwarden::testing::running_as_root()) GTEST_SKIP() << "mounting a tmpfs needs root"; \
    if (!(volume).mounted()) GTEST_SKIP() << "cannot mount a tmpfs here"
#endif

// A destination not made yet is measured at the nearest folder that exists: on a drive of the test's own
// where it can mount one (a tmpfs, which no other program writes to), else on the shared disk, whose room
// other programs change meanwhile, so the measure must lie between two of that folder taken around it.
TEST(FreeSpace, MeasuredAtTheNearestExistingFolder) {
    TempDir dir;
    const Tmpfs volume(dir / "volume", "size=256m");
    const std::filesystem::path existing = volume.mounted() ? dir / "volume" : dir.path();
    EXPECT_EQ(nearest_existing(existing / "new/deeper"), existing);
    std::optional<std::uint64_t> free, low, high;
    for (int attempt = 0; attempt < 20 && !(free && *low <= *free && *free <= *high); ++attempt) {
        const auto before = platform::volume_space(existing);
        free = free_space_for_path(existing / "new/deeper");
        const auto after = platform::volume_space(existing);
        ASSERT_TRUE(before && free && after);
        low = std::min(before->available, after->available);
        high = std::max(before->available, after->available);
    }
    EXPECT_LE(*low, *free);
    EXPECT_LE(*free, *high);
    EXPECT_EQ(space_check_message(existing / "new/deeper", 1000), std::nullopt);
}

TEST(FreeSpace, NothingNeededMeasuresNothing) {
    EXPECT_EQ(space_check_message("no-such-folder-here/dest", 0), std::nullopt);
}

// A relative destination not made yet (as ingest_run's --dest q2) lies below the working folder, and is
// measured there: its own components alone would run out before a folder that exists.
TEST(FreeSpace, ARelativeDestinationIsMeasuredFromTheWorkingFolder) {
    EXPECT_EQ(nearest_existing("no-such-folder-here/dest"), std::filesystem::current_path());
    const auto free = free_space_for_path("no-such-folder-here/dest");
    ASSERT_TRUE(free);
    EXPECT_EQ(space_check_message("no-such-folder-here/dest", 1),
              has_room(*free, 1) ? std::nullopt : space_check_message(".", 1));
}

TEST(FreeSpace, KeepsA64MiBMargin) {
    TempDir dir;
    Tmpfs volume(dir / "volume", "size=256m");
    REQUIRE_TMPFS(volume);
    const std::uint64_t free = free_space_for_path(dir / "volume").value();
    ASSERT_GT(free, margin);
    EXPECT_EQ(space_check_message(dir / "volume/Alpha", free - margin), std::nullopt);
    EXPECT_EQ(space_check_message(dir / "volume/Alpha", free - margin + 1),
              fmt::format("Not enough space on the destination: {} needed and 67 MB kept free, {} free.",
                          base::format_bytes(free - margin + 1), base::format_bytes(free)));
    EXPECT_EQ(space_check_message(dir / "volume", UINT64_MAX),
              fmt::format("Not enough space on the destination: {} needed and 67 MB kept free, {} free.",
                          base::format_bytes(UINT64_MAX), base::format_bytes(free)));
}

TEST(FreeSpace, MessageWithTheFiguresPeopleRead) {
    TempDir dir;
    Tmpfs tight(dir / "tight", "size=1060000000"), roomy(dir / "roomy", "size=1070000000");
    REQUIRE_TMPFS(tight);
    REQUIRE_TMPFS(roomy);
    EXPECT_EQ(space_check_message(dir / "tight", 1'000'000'000),
              "Not enough space on the destination: 1.0 GB needed and 67 MB kept free, 1.1 GB free.");
    // Less than the margin needed, more than that free: the message says what the rest is kept for.
    Tmpfs small(dir / "small", "size=3m");
    REQUIRE_TMPFS(small);
    EXPECT_EQ(space_check_message(dir / "small/Day 1", 121'000),
              "Not enough space on the destination: 121 KB needed and 67 MB kept free, 3 MB free.");
    EXPECT_EQ(space_check_message(dir / "roomy", 1'000'000'000), std::nullopt);
    // The margin in the units of the rest, so that the figures add up as read: 93 + 67 is more than 157.
    Tmpfs drive(dir / "drive", "size=150m");
    REQUIRE_TMPFS(drive);
    EXPECT_EQ(space_check_message(dir / "drive", 93'000'000),
              "Not enough space on the destination: 93 MB needed and 67 MB kept free, 157 MB free.");
}

TransferPlan two_destination_plan(const std::filesystem::path& primary, const std::filesystem::path& backup,
                                  std::uint64_t bytes) {
    TransferPlan plan;
    plan.destinations = {primary, backup};
    plan.bytes_primary = bytes;
    plan.bytes_backup = bytes;
    return plan;
}

// A drive mounted outside /media and /mnt, three levels down: once it is gone, its mount point stays as an
// empty folder on the disk below, and only the device the destination was chosen on tells the two apart.
TEST(PlanSpaceProblem, ADestinationWhoseDriveIsGoneIsRefused) {
    TempDir dir;
    const std::filesystem::path mount_point = dir / "srv/shuttle/PRIMARY";
    std::optional<Tmpfs> drive(std::in_place, mount_point, "size=128m");
    REQUIRE_TMPFS(*drive);
    std::filesystem::create_directories(mount_point / "Day 1");
    EXPECT_EQ(destination_device(mount_point / "Day 2"), std::nullopt) << "a folder not made yet records nothing";
    const std::filesystem::path roots[] = {mount_point, mount_point / "Day 1"};
    std::vector<std::vector<std::optional<std::uint64_t>>> chosen;
    for (const auto& root : roots) {
        chosen.push_back({destination_device(dir.path()), destination_device(root)});
        ASSERT_TRUE(chosen.back()[1].has_value());
        EXPECT_NE(chosen.back()[0], chosen.back()[1]);
        EXPECT_EQ(plan_space_problem(two_destination_plan(dir / "primary", root, 10), false, chosen.back()),
                  std::nullopt);
    }
    drive.reset();  // unplugged
    ASSERT_TRUE(std::filesystem::is_directory(mount_point));
    for (std::size_t i = 0; i < std::size(roots); ++i) {
        SCOPED_TRACE(roots[i].string());
        const TransferPlan plan = two_destination_plan(dir / "primary", roots[i], 10);
        EXPECT_EQ(plan_space_problem(plan, false, chosen[i]),
                  roots[i].string() + " is not reachable: its drive is not mounted.");
        // Without the device, the empty mount folder passes for the drive.
        EXPECT_EQ(plan_space_problem(plan, false), std::nullopt);
    }
}

TEST(PlanSpaceProblem, BackupOnTheSameVolumeHoldsBoth) {
    TempDir dir;
    Tmpfs volume(dir / "volume", "size=512m");
    REQUIRE_TMPFS(volume);
    const std::uint64_t free = free_space_for_path(dir / "volume").value();
    const std::uint64_t each = (free - margin) / 2 + 1;  // one fits, two do not
    const TransferPlan plan = two_destination_plan(dir / "volume/primary", dir / "volume/backup/new", each);
    EXPECT_TRUE(on_same_volume(plan.destinations[0], plan.destinations[1]));
    EXPECT_EQ(plan_space_problem(plan, false),
              fmt::format("Not enough space on the backup: {} needed and 67 MB kept free, {} free.",
                          base::format_bytes(2 * each), base::format_bytes(free)));
}

// Every Linux path starts with "/": only the device tells two volumes apart.
TEST(PlanSpaceProblem, BackupOnAnotherVolumeHoldsItsOwnBytes) {
    TempDir dir;
    Tmpfs first(dir / "first", "size=512m"), second(dir / "second", "size=512m");
    REQUIRE_TMPFS(first);
    REQUIRE_TMPFS(second);
    const std::uint64_t free = free_space_for_path(dir / "second").value();
    const TransferPlan plan = two_destination_plan(dir / "first/primary", dir / "second/backup",
                                                   (free - margin) / 2 + 1);
    EXPECT_FALSE(on_same_volume(plan.destinations[0], plan.destinations[1]));
    EXPECT_FALSE(on_same_volume(dir / "first", dir.path()));
    EXPECT_EQ(plan_space_problem(plan, false), std::nullopt);
}

TEST(PlanSpaceProblem, PrimaryFirstThenBackup) {
    TempDir dir;
    Tmpfs small(dir / "small", "size=1m");
    REQUIRE_TMPFS(small);
    TransferPlan plan = two_destination_plan(dir / "small/primary", dir / "small/backup", 10);
    const std::string free = base::format_bytes(free_space_for_path(dir / "small").value());
    EXPECT_EQ(plan_space_problem(plan, false),
              fmt::format("Not enough space on the destination: {} needed and 67 MB kept free, {} free.",
                          base::format_bytes(10), free));
    // The staging folder of a cloud-only ingest is not measured; the backup holds both copies on one drive.
    EXPECT_EQ(plan_space_problem(plan, true),
              fmt::format("Not enough space on the backup: {} needed and 67 MB kept free, {} free.",
                          base::format_bytes(20), free));
    plan.destinations.pop_back();
    EXPECT_EQ(plan_space_problem(plan, true), std::nullopt);
}

}  // namespace
}  // namespace reelwarden::plan
