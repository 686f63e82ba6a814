// Files moved into the Trash of a private home, and into the Trash of another volume (as root).
#include "desktop/trash.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <fstream>

#include "support/test_support.h"

namespace reelwarden::desktop {
namespace {

namespace fs = std::filesystem;

class TrashTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir / "home" / ".local" / "share"); }

    testing::TempDir dir;
    testing::EnvGuard home{"HOME", (dir / "home").string()};
    testing::EnvGuard data{"XDG_DATA_HOME", (dir / "home" / ".local" / "share").string()};
};

TEST_F(TrashTest, AFileOfTheHomeVolumeGoesToTheUsersTrash) {
    const fs::path file = dir / "A001.MOV";
    std::ofstream(file) << "clip";
    ASSERT_TRUE(move_to_trash(file)) << "the Trash refused the file";
    EXPECT_FALSE(fs::exists(file));
    const fs::path trash = dir / "home" / ".local" / "share" / "Trash";
    EXPECT_TRUE(fs::is_regular_file(trash / "files" / "A001.MOV"));
    EXPECT_TRUE(fs::is_regular_file(trash / "info" / "A001.MOV.trashinfo"));
}

TEST_F(TrashTest, AFileOfAnotherVolumeGoesToThatVolumesTrash) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const fs::path mount = dir / "volume";
    fs::create_directories(mount);
    ASSERT_EQ(::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=1m"), 0);
    struct Unmount {
        fs::path where;
        ~Unmount() { ::umount2(where.c_str(), MNT_DETACH); }
    } unmount{mount};
    const fs::path file = mount / "B002.JPG";
    std::ofstream(file) << "photo";
    ASSERT_TRUE(move_to_trash(file));
    const fs::path trash = mount / (".Trash-" + std::to_string(::getuid()));
    EXPECT_TRUE(fs::is_regular_file(trash / "files" / "B002.JPG"));
    EXPECT_TRUE(fs::is_regular_file(trash / "info" / "B002.JPG.trashinfo"));
    EXPECT_FALSE(fs::exists(dir / "home" / ".local" / "share" / "Trash" / "files" / "B002.JPG"));
}

TEST_F(TrashTest, AMissingFileFailsWithTheReason) {
    const auto moved = move_to_trash(dir / "nothing.JPG");
    ASSERT_FALSE(moved);
    EXPECT_FALSE(moved.error().empty());
}

}  // namespace
}  // namespace reelwarden::desktop
