/*
 * Checks the file system name shown for a drive, worked out from the type it is mounted as and the
 * type and version read from the device. One table serves two functions: the name that comes out
 * of file_system_name is passed on to is_fat.
 */
#include "platform/file_system_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using reelwarden::platform::DriveFacts;
using reelwarden::platform::file_system_name;
using reelwarden::platform::is_fat;

TEST(FileSystemName, NamesPeopleKnow) {
    struct Case {
        const char* mounted;
        std::optional<std::string> type, version;
        const char* name;
    };
    // What was read from the device outranks the mount's own name: "fuse.fusefat" with vfat and
    // FAT16 gives FAT16. With nothing read, vfat counts as FAT32, and ext4's version "1.0" does
    // not show.
    const Case cases[] = {
        {"vfat", "vfat", "FAT32", "FAT32"},
        {"vfat", "vfat", "FAT16", "FAT16"},
        {"vfat", "vfat", "FAT12", "FAT"},
        {"vfat", std::nullopt, std::nullopt, "FAT32"},
        {"fuse.vfat", "vfat", "FAT16", "FAT16"},
        {"fuse.fusefat", std::nullopt, std::nullopt, "FAT32"},  // fusefat given no subtype, on an image file
        {"fuse.fusefat", "vfat", "FAT16", "FAT16"},
        {"exfat", "exfat", std::nullopt, "exFAT"},
        {"fuseblk", "exfat", std::nullopt, "exFAT"},
        {"fuseblk.exfat", std::nullopt, std::nullopt, "exFAT"},  // the device unreadable: the subtype tells
        {"fuseblk.exfat", "exfat", std::nullopt, "exFAT"},
        {"ntfs3", "ntfs", std::nullopt, "NTFS"},
        {"ntfs", std::nullopt, std::nullopt, "NTFS"},
        {"fuseblk", "ntfs", std::nullopt, "NTFS"},
        {"fuseblk", std::nullopt, std::nullopt, "fuseblk"},
        {"ext4", "ext4", "1.0", "ext4"},
        {"tmpfs", std::nullopt, std::nullopt, "tmpfs"},
        {"fuse.sshfs", std::nullopt, std::nullopt, "sshfs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mounted);
        const DriveFacts facts{.mounted_type = c.mounted, .identity = {.type = c.type, .version = c.version}};
        EXPECT_EQ(file_system_name(facts), c.name);
        // "exFAT" does not start with "FAT", so is_fat must be false for it.
        EXPECT_EQ(is_fat(file_system_name(facts)), std::string_view(c.name).starts_with("FAT"));
    }
}
