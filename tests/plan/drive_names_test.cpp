#include "plan/drive_names.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "support/volume_fixture.h"

namespace reelwarden::plan {
namespace {

// A FAT drive refuses what Linux names may hold; a drive that holds such names gets no reason.
TEST(DriveNames, AFatDriveRefusesItsCharacters) {
    std::string why;
    const auto drive = testing::MountedImage::create(testing::MountedImage::Format::Fat, "CARD", why);
    if (!drive) GTEST_SKIP() << "no FAT drive: " << why;
    struct Case {
        const char* name;
        std::optional<std::string> refused;
    };
    const std::vector<Case> cases{
        {"what?.JPG", "the drive's FAT16 file system cannot hold a name with ?"},
        {"co:lon.JPG", "the drive's FAT16 file system cannot hold a name with :"},
        {"a<b>c?d?.JPG", "the drive's FAT16 file system cannot hold a name with < > or ?"},
        {"tab\there.WAV", "the drive's FAT16 file system cannot hold a name with a control character"},
        {"A001 Día 2.MOV", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Below a folder that does not exist yet, as a copy's folder often is.
        EXPECT_EQ(name_the_drive_refuses(drive->root() / "Day 1" / c.name, drive->root()), c.refused);
    }
    // The folders of a copy's path below the destination's root are held to the rule of its name.
    EXPECT_EQ(name_the_drive_refuses(drive->root() / "Day 1" / "sub:dir" / "IMG_0001.JPG", drive->root()),
              "the drive's FAT16 file system cannot hold the name of its folder sub:dir, with :");
    testing::TempDir dir;
    EXPECT_EQ(name_the_drive_refuses(dir / "what?.JPG", dir.path()), std::nullopt);
}

}  // namespace
}  // namespace reelwarden::plan
