/*
 * Checks how Linux mounts are read and judged. Mount table text is parsed into entries, whose type
 * then goes on to file_system_name as it would for a real drive. The other tests cover the
 * neighbouring decisions: which mount points belong to the system, how escaped labels are decoded,
 * and whether a disk hangs on an external port. Most work on text or a made-up device tree; one
 * reads the mounts of the running process.
 */
#include "platform/linux/mountinfo.h"

#include <gtest/gtest.h>

#include "platform/file_system_name.h"
#include "support/test_support.h"

namespace mounts = reelwarden::platform::linux_mounts;
using mounts::MountInfoEntry;

TEST(MountInfo, ReadsFieldsAroundOptionalOnes) {
    // Between the mount options and the lone dash stand none, one or two optional fields, so type
    // and source have to be found from the dash and not by a fixed position. Spaces, tabs and
    // backslashes inside a path come as octal escapes: \040, \011 and \134.
    const std::string text =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "90 22 8:17 / /media/me/EOS\\040DIGITAL rw,nosuid shared:40 master:2 - vfat /dev/sdb1 rw,fmask=0022\n"
        "91 22 0:45 / /mnt/nas rw - nfs4 nas:/media rw,vers=4.2\n"
        "92 22 0:46 /sub /srv/bind rw - btrfs /dev/sdc1 rw\n"
        "garbage line\n"
        "93 22 x:y / /broken rw - ext4 /dev/sdd1 rw\n"
        "94 22 8:33 / /mnt/tab\\011and\\134slash rw - ext4 /dev/sde1 rw";
    // Seven lines give five entries: the garbage line and the one with device number "x:y" are
    // dropped without ending the parse, and the last line counts although no newline closes it.
    const std::vector<MountInfoEntry> expected = {
        {8, 1, "/", "/", "ext4", "/dev/sda1"},
        {8, 17, "/", "/media/me/EOS DIGITAL", "vfat", "/dev/sdb1"},
        {0, 45, "/", "/mnt/nas", "nfs4", "nas:/media"},
        {0, 46, "/sub", "/srv/bind", "btrfs", "/dev/sdc1"},
        {8, 33, "/", "/mnt/tab\tand\\slash", "ext4", "/dev/sde1"},
    };
    EXPECT_EQ(mounts::parse_mountinfo(text), expected);
}

// An exFAT drive mounted through FUSE: the type names the helper, with the file system as its subtype where
// the helper gives one; read from the device otherwise (its superblock, when it can be read).
TEST(MountInfo, AnExfatDriveThroughFuseReadsAsExfat) {
    const std::string text =
        "67 47 7:0 / /media/me/CARD rw,nosuid,nodev,relatime - fuseblk.exfat /dev/sdb1 "
        "rw,user_id=0,group_id=0,default_permissions,allow_other,blksize=4096\n"
        "68 47 7:1 / /media/me/OTHER rw,nosuid,nodev,relatime - fuseblk /dev/sdc1 rw,user_id=0,blksize=4096\n";
    const auto entries = mounts::parse_mountinfo(text);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].fs_type, "fuseblk.exfat");
    EXPECT_EQ(entries[0].source, "/dev/sdb1");
    EXPECT_EQ(reelwarden::platform::file_system_name({.mounted_type = entries[0].fs_type}), "exFAT");
    // A bare "fuseblk" says nothing of the file system, so the name stays as it is until the type
    // read from the device is added, as in the next check.
    EXPECT_EQ(reelwarden::platform::file_system_name({.mounted_type = entries[1].fs_type}), "fuseblk");
    EXPECT_EQ(reelwarden::platform::file_system_name(
                  {.mounted_type = entries[1].fs_type, .identity = {.type = std::string("exfat")}}),
              "exFAT");
}

TEST(MountInfo, ThisProcessHasARootMount) {
    // The real mounts differ from machine to machine, so just the root is looked for.
    const auto entries = mounts::read_mountinfo();
    EXPECT_TRUE(
        std::any_of(entries.begin(), entries.end(), [](const MountInfoEntry& e) { return e.mount_point == "/"; }));
}

TEST(MountInfo, SystemMountPoints) {
    struct Case {
        const char* point;
        bool system;
    };
    // Some folders are the system's with all that is listed below them, such as /proc and /boot,
    // while /home, /tmp and /srv are so themselves but not the mounts below them. /run/media is an
    // exception within /run. Names are compared whole, so /runner is not under /run;
    // "/proc/../mnt/x" is judged as /mnt/x, and a relative path counts as the system's.
    const Case cases[] = {
        {"/", true},
        {"/proc", true},
        {"/sys/fs/cgroup", true},
        {"/dev/shm", true},
        {"/run", true},
        {"/run/user/1000", true},
        {"/run/media/me/CARD", false},
        {"/boot", true},
        {"/boot/efi", true},
        {"/snap/core/1234", true},
        {"/usr", true},
        {"/var/lib/docker", true},
        {"/home", true},
        {"/home/me/cards/A001", false},
        {"/tmp", true},
        {"/tmp/reelwarden-test/mnt", false},
        {"/media/me/EOS_DIGITAL", false},
        {"/mnt/backup", false},
        {"/mnt", false},
        {"/srv", true},
        {"/srv/raid", false},
        {"/proc/../mnt/x", false},
        {"relative/point", true},
        {"/runner", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        EXPECT_EQ(mounts::is_system_mount_point(c.point), c.system);
    }
}

TEST(MountInfo, DecodesLabelLinkEscapes) {
    struct Case {
        const char* name;
        const char* label;
    };
    // An escape is \x with exactly two hex digits: in "a\x2fb" the 2f becomes "/" and the b stays
    // a letter. One cut short or with other characters is kept as it stands.
    const Case cases[] = {
        {"EOS_DIGITAL", "EOS_DIGITAL"}, {"My\\x20Card", "My Card"}, {"a\\x2fb", "a/b"},
        {"bad\\x2", "bad\\x2"},         {"bad\\xzz", "bad\\xzz"},   {"\\x41\\x42", "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mounts::decode_hex_escapes(c.name), c.label);
    }
}

TEST(MountInfo, ADiskBelowAPortMarkedRemovableIsExternal) {
    // The device tree as the kernel lays it out, with its "removable" marks: a PCI device behind a
    // Thunderbolt port says "removable", one on the board "fixed"; a block device's own mark is 0 or 1.
    reelwarden::testing::TempDir sys;
    const std::filesystem::path board = sys / "devices/pci0000:00/0000:00:1d.0/0000:3d:00.0";
    const std::filesystem::path cable = sys / "devices/pci0000:00/0000:00:07.0/0000:05:00.0/0000:06:01.0";
    const std::filesystem::path inside = board / "nvme/nvme0/nvme0n1";
    // The mark that decides for this disk is four levels up, and the folders between have none, so
    // the search must go on past them.
    const std::filesystem::path outside = cable / "0000:08:00.0/nvme/nvme1/nvme1n1";
    std::filesystem::create_directories(inside);
    std::filesystem::create_directories(outside);
    reelwarden::testing::write_file(board / "removable", "fixed\n");
    reelwarden::testing::write_file(inside / "removable", "0\n");
    reelwarden::testing::write_file(cable / "removable", "removable\n");
    // The disk's own 0 must not end the search: it says nothing of the port above.
    reelwarden::testing::write_file(outside / "removable", "0\n");
    EXPECT_FALSE(mounts::sysfs_below_external_port(inside));
    EXPECT_TRUE(mounts::sysfs_below_external_port(outside));
    // This folder was never made; a path that does not exist is simply not external.
    EXPECT_FALSE(mounts::sysfs_below_external_port(sys / "devices/virtual/block/loop0"));
}
