/*
 * Checks how volumes are listed, sorted, matched by label and ejected, partly on plain values and
 * partly on file-system images that MountedImage mounts. A test that can't get its image is
 * skipped with the reason in why, so a run without failures may not have covered mounting at all.
 * The image tests find their volume in a fresh list by its root and compare it with what statvfs,
 * the platform functions or the image itself report.
 */
#include "volumes/volumes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/volumes.h"
#include "support/volume_fixture.h"

namespace fs = std::filesystem;
using reelwarden::testing::MountedImage;
using reelwarden::volumes::Volume;

namespace {

// Lists anew on each call, so calls before and after an eject show the change. The root must match
// without a trailing slash, since paths with and without one compare as different.
std::optional<Volume> listed(const fs::path& root) {
    for (const Volume& volume : reelwarden::volumes::list_volumes())
        if (volume.root == root) return volume;
    return std::nullopt;
}

}  // namespace

TEST(Volumes, CardsFirstThenByRoot) {
    // Disk A has the smallest root and still comes after both cards: the card flag decides first,
    // the root only within each group.
    std::vector<Volume> volumes = {
        {.root = "/media/me/DISK"},
        {.root = "/media/me/F", .card = true},
        {.root = "/media/me/E", .card = true},
        {.root = "/media/me/A"},
    };
    reelwarden::volumes::sort_volumes(volumes);
    std::vector<fs::path> roots;
    for (const Volume& v : volumes) roots.push_back(v.root);
    EXPECT_EQ(roots, (std::vector<fs::path>{"/media/me/E", "/media/me/F", "/media/me/A", "/media/me/DISK"}));
}

TEST(Volumes, LabelMatches) {
    const char* defaults = "EOS_DIGITAL;UNTITLED;A*_*;B*_*";
    struct Case {
        const char* patterns;
        const char* label;
        bool matches;
    };
    // A*_* needs the underscore, so A001_C002 fits and A001 doesn't. An empty label fits nothing,
    // not even *, and blank entries are skipped. A question mark is no wildcard, and case is
    // ignored beyond ASCII too, as the accented row shows.
    const Case cases[] = {
        {defaults, "EOS_DIGITAL", true},
        {defaults, "A001_C002", true},
        {defaults, "A001", false},
        {defaults, "b002_x", true},
        {defaults, "BACKUP", false},
        {defaults, "", false},
        {defaults, "UNTITLED 1", false},
        {" ; eos_digital ;", "EOS_DIGITAL", true},
        {"", "UNTITLED", false},
        {" ;; \t;", "UNTITLED", false},
        {"*", "", false},
        {"*", "ANY", true},
        {"\u3000CARD\u2003", "card", true},  // Unicode blanks are trimmed
        {"CARD?", "CARDX", false},
        {"ÉTÉ*", "été_2024", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.patterns) + " / " + c.label);
        EXPECT_EQ(reelwarden::volumes::volume_label_matches(c.patterns, c.label), c.matches);
    }
}

TEST(Volumes, SourceCard) {
    struct Case {
        bool card;
        bool auto_source;
        const char* label;
        bool source;
    };
    // A card is a source whatever its label and the preference. Another volume needs both
    // auto_source and a label that fits.
    const Case cases[] = {
        {true, false, "NOTHING", true},       {false, true, "A001_C003", true}, {false, true, "BACKUP", false},
        {false, false, "EOS_DIGITAL", false}, {false, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        reelwarden::settings::Preferences preferences;
        // The label patterns stay at the defaults of Preferences, so changing those defaults can
        // change the expected results here.
        preferences.auto_source = c.auto_source;
        EXPECT_EQ(reelwarden::volumes::is_source_card(preferences, Volume{.label = c.label, .card = c.card}), c.source);
    }
}

TEST(Volumes, SameRoot) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Trailing, doubled and dot segments make no difference, but letter case does, and a parent
    // folder is not the same root as the folder in it.
    const Case cases[] = {
        {"/media/card", "/media/card/", true},  {"/media/card", "/media//card", true},
        {"/media/card", "/media/./card", true}, {"/media/card", "/media/Card", false},
        {"/media/card", "/media", false},       {"/", "/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(reelwarden::volumes::same_root(c.a, c.b), c.same);
    }
}

TEST(Volumes, SystemMountsAreNeverListed) {
    // What is mounted differs between machines, so this checks only what must be absent; an empty
    // list passes.
    for (const Volume& volume : reelwarden::volumes::list_volumes()) {
        SCOPED_TRACE(volume.root.string());
        EXPECT_NE(volume.root, "/");
        EXPECT_FALSE(volume.root.string().starts_with("/proc"));
        EXPECT_FALSE(volume.root.string().starts_with("/sys"));
    }
}

TEST(Volumes, EjectRefusesWhatIsNoListedVolume) {
    for (const char* root : {"/", "/proc", "/no/such/volume"}) {
        SCOPED_TRACE(root);
        const auto ejected = reelwarden::volumes::eject_volume(root);
        ASSERT_FALSE(ejected);
        EXPECT_EQ(ejected.error(), std::string(root) + " is not an ejectable volume");
    }
}

TEST(Volumes, FatCameraCardIsListedWithLabelAndSizes) {
    std::string why;
    const auto card = MountedImage::create(MountedImage::Format::Fat, "EOS_DIGITAL", why);
    if (!card) GTEST_SKIP() << why;
    fs::create_directories(card->root() / "DCIM/100CANON");

    const auto volume = listed(card->root());
    ASSERT_TRUE(volume) << card->root() << " is not listed";
    EXPECT_EQ(volume->label, "EOS_DIGITAL");
    EXPECT_TRUE(volume->removable);
    EXPECT_TRUE(volume->card);
    struct statvfs info {};
    ASSERT_EQ(statvfs(card->root().c_str(), &info), 0);
    // The cast comes before the multiplication, so the product is computed in 64 bits even where
    // the block counts are narrower.
    EXPECT_EQ(volume->total, std::uint64_t(info.f_blocks) * info.f_frsize);
    EXPECT_EQ(volume->used, std::uint64_t(info.f_blocks - info.f_bavail) * info.f_frsize);
    EXPECT_GT(volume->total, 30u * 1000 * 1000);

    const auto identity = reelwarden::platform::identify_volume(card->device());
    EXPECT_EQ(identity.type, "vfat");
    EXPECT_EQ(identity.version, "FAT16");
}

// The blocks an ext4 drive keeps for the administrator are no space the user can write: the tile's free
// figure is the available one that the destination card and the free-space check use.
TEST(Volumes, FreeSpaceLeavesOutTheAdministratorsReserve) {
    std::string why;
    const auto disk = MountedImage::create(MountedImage::Format::Ext4, "RESERVED", why);
    if (!disk) GTEST_SKIP() << why;
    const auto volume = listed(disk->root());
    ASSERT_TRUE(volume) << disk->root() << " is not listed";
    struct statvfs info {};
    ASSERT_EQ(statvfs(disk->root().c_str(), &info), 0);
    // Without reserved blocks both figures would be equal and the checks below would pass with the
    // wrong one.
    ASSERT_LT(info.f_bavail, info.f_bfree) << "mkfs.ext4 reserved no blocks";
    EXPECT_EQ(volume->total - volume->used, std::uint64_t(info.f_bavail) * info.f_frsize);
    EXPECT_EQ(volume->total - volume->used, reelwarden::platform::volume_space(disk->root())->available);
}

TEST(Volumes, DriveWithoutCardLayoutComesAfterCards) {
    std::string why;
    const auto disk = MountedImage::create(MountedImage::Format::Ext4, "Backup Día 2", why);
    // The card is tried only once the disk is made, so the single check below covers both and why
    // keeps the reason of the one that failed.
    const auto card = disk ? MountedImage::create(MountedImage::Format::Ext4, "A001_C002", why) : nullptr;
    if (!card) GTEST_SKIP() << why;
    fs::create_directories(card->root() / "DCIM");

    // Kept in one list, because the iterators from at() can be compared only within the same
    // container.
    const auto volumes = reelwarden::volumes::list_volumes();
    const auto at = [&](const fs::path& root) {
        return std::find_if(volumes.begin(), volumes.end(), [&](const Volume& v) { return v.root == root; });
    };
    ASSERT_NE(at(disk->root()), volumes.end());
    ASSERT_NE(at(card->root()), volumes.end());
    EXPECT_LT(at(card->root()), at(disk->root()));
    EXPECT_EQ(at(disk->root())->label, "Backup Día 2");
    EXPECT_FALSE(at(disk->root())->card);
}

TEST(Volumes, EjectUnmountsALoopDevice) {
    std::string why;
    const auto card = MountedImage::create(MountedImage::Format::Ext4, "EJECT_ME", why);
    if (!card) GTEST_SKIP() << why;
    ASSERT_TRUE(listed(card->root()));

    // The added slash shows that the root is matched as a path and not as text.
    const auto ejected = reelwarden::volumes::eject_volume(card->root().string() + "/");
    ASSERT_TRUE(ejected) << ejected.error();
    EXPECT_FALSE(card->mounted());
    EXPECT_TRUE(fs::is_directory(card->root()));  // the mount point outlives the volume
    EXPECT_FALSE(listed(card->root()));
}

TEST(Volumes, EjectOfAVolumeInUseFailsAndLeavesItMounted) {
    std::string why;
    const auto card = MountedImage::create(MountedImage::Format::Ext4, "BUSY", why);
    if (!card) GTEST_SKIP() << why;
    // A file open for writing keeps the file system busy. O_CLOEXEC keeps the descriptor out of
    // programs started meanwhile, so the close below really ends the use.
    const int open_file = open((card->root() / "clip.mov").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(open_file, 0);

    const auto ejected = reelwarden::volumes::eject_volume(card->root());
    // Closed before the first assertion that can leave the test, so a failure doesn't keep the
    // volume busy.
    close(open_file);
    ASSERT_FALSE(ejected);
    EXPECT_TRUE(ejected.error().starts_with("eject failed: ")) << ejected.error();
    EXPECT_GT(ejected.error().size(), std::string("eject failed: ").size());
    EXPECT_TRUE(card->mounted());
}

// The volume list looks into every card every two seconds: a card read for a moment when its eject comes is
// ejected once the read is over, not refused.
TEST(Volumes, EjectWaitsOutAReadOfAMoment) {
    std::string why;
    const auto card = MountedImage::create(MountedImage::Format::Ext4, "READ_NOW", why);
    if (!card) GTEST_SKIP() << why;
    fs::create_directories(card->root() / "DCIM");
    const int open_folder = open((card->root() / "DCIM").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(open_folder, 0);
    // The thread owns the descriptor and closes it after 700 ms, so the eject has to keep trying
    // that long. Declared after card, it is joined before card is destroyed, even when an
    // assertion returns early.
    std::jthread reader([open_folder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        close(open_folder);
    });

    const auto ejected = reelwarden::volumes::eject_volume(card->root());
    ASSERT_TRUE(ejected) << ejected.error();
    EXPECT_FALSE(card->mounted());
}

TEST(Volumes, StillMountedFollowsTheMountNotTheFolder) {
    std::string why;
    const auto card = MountedImage::create(MountedImage::Format::Ext4, "GONE", why);
    if (!card) GTEST_SKIP() << why;
    const auto mounted = reelwarden::platform::mounted_volumes();
    const auto it = std::find_if(mounted.begin(), mounted.end(), [&](const auto& v) { return v.root == card->root(); });
    ASSERT_NE(it, mounted.end());
    EXPECT_TRUE(reelwarden::platform::is_still_mounted(it->root, it->device_id));
    ASSERT_TRUE(card->unmount());
    // The mount point is still a folder after unmounting, so a test for the folder alone would
    // wrongly report the volume as present.
    EXPECT_TRUE(fs::is_directory(card->root()));
    EXPECT_FALSE(reelwarden::platform::is_still_mounted(it->root, it->device_id));
}
