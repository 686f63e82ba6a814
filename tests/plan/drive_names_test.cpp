#include "plan/drive_names.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "plan/free_space.h"
#include "platform/file_names.h"
#include "support/test_support.h"
#include "support/volume_fixture.h"

namespace reelwarden::plan {
namespace {

// A FAT drive refuses what Linux names may hold; a drive that holds such names gets no reason. So is one that
// fusefat mounts from a card's image as a person types it (a mount of type fuse.fusefat, no device to ask), whose
// files also end below 4 GiB.
TEST(DriveNames, AFatDriveRefusesItsCharacters) {
    using Format = testing::MountedImage::Format;
    for (const auto& [format, file_system] : {std::pair{Format::Fat, "FAT16"}, std::pair{Format::Fat32, "FAT32"}}) {
        SCOPED_TRACE(file_system);
        std::string why;
        const auto drive = testing::MountedImage::create(format, "CARD", why, 64);
        if (!drive) GTEST_SKIP() << "no FAT drive: " << why;
        const auto refusal = [&](std::string_view what) {
            return fmt::format("the drive's {} file system cannot hold {}", file_system, what);
        };
        struct Case {
            const char* name;
            std::optional<std::string> refused;
        };
        const std::vector<Case> cases{
            {"what?.JPG", refusal("a name with ?")},
            {"co:lon.JPG", refusal("a name with :")},
            {"a<b>c?d?.JPG", refusal("a name with < > or ?")},
            {"tab\there.WAV", refusal("a name with a control character")},
            {"A001 Día 2.MOV", std::nullopt},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Below a folder that does not exist yet, as a copy's folder often is.
            EXPECT_EQ(name_the_drive_refuses(drive->root() / "Day 1" / c.name, drive->root()), c.refused);
        }
        // The folders of a copy's path below the destination's root are held to the rule of its name.
        EXPECT_EQ(name_the_drive_refuses(drive->root() / "Day 1" / "sub:dir" / "IMG_0001.JPG", drive->root()),
                  refusal("the name of its folder sub:dir, with :"));
        testing::TempDir dir;
        EXPECT_EQ(name_the_drive_refuses(dir / "what?.JPG", dir.path()), std::nullopt);
        // So the plan names copies there without those characters; elsewhere only where no drive holds them.
        EXPECT_TRUE(drive_refuses_fat_characters(drive->root() / "Day 1"));
        EXPECT_EQ(drive_refuses_fat_characters(dir.path()), platform::refused_in_every_name(':'));
        EXPECT_EQ(largest_file_size(drive->root() / "Day 1"), 0xFFFF'FFFFULL);
        EXPECT_EQ(largest_file_size(dir.path()), std::nullopt);
    }
}

TEST(DriveNames, CharactersFatRefusesBecomeUnderscores) {
    const std::pair<std::string, std::string> cases[] = {
        {"x:y?.JPG", "x_y_.JPG"},
        {"a<b>c|d\"e*f\\g.JPG", "a_b_c_d_e_f_g.JPG"},
        {"tab\there\x1F.WAV", "tab_here_.WAV"},
        {"A001 Día 2.MOV", "A001 Día 2.MOV"},
        {"caf\xE9"
         ":.jpg",
         "caf\xE9"
         "_.jpg"},  // bytes that are not UTF-8 stay
    };
    for (const auto& [name, replaced] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(with_fat_characters_replaced(name), replaced);
    }
}

}  // namespace
}  // namespace reelwarden::plan
