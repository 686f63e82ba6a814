#include "platform/linux/mountinfo.h"

#include <gtest/gtest.h>

namespace mounts = reelwarden::platform::linux_mounts;
using mounts::MountInfoEntry;

TEST(MountInfo, ReadsFieldsAroundOptionalOnes) {
    const std::string text =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "90 22 8:17 / /media/me/EOS\\040DIGITAL rw,nosuid shared:40 master:2 - vfat /dev/sdb1 rw,fmask=0022\n"
        "91 22 0:45 / /mnt/nas rw - nfs4 nas:/media rw,vers=4.2\n"
        "92 22 0:46 /sub /srv/bind rw - btrfs /dev/sdc1 rw\n"
        "garbage line\n"
        "93 22 x:y / /broken rw - ext4 /dev/sdd1 rw\n"
        "94 22 8:33 / /mnt/tab\\011and\\134slash rw - ext4 /dev/sde1 rw";
    const std::vector<MountInfoEntry> expected = {
        {8, 1, "/", "/", "ext4", "/dev/sda1"},
        {8, 17, "/", "/media/me/EOS DIGITAL", "vfat", "/dev/sdb1"},
        {0, 45, "/", "/mnt/nas", "nfs4", "nas:/media"},
        {0, 46, "/sub", "/srv/bind", "btrfs", "/dev/sdc1"},
        {8, 33, "/", "/mnt/tab\tand\\slash", "ext4", "/dev/sde1"},
    };
    EXPECT_EQ(mounts::parse_mountinfo(text), expected);
}

TEST(MountInfo, ThisProcessHasARootMount) {
    const auto entries = mounts::read_mountinfo();
    EXPECT_TRUE(
        std::any_of(entries.begin(), entries.end(), [](const MountInfoEntry& e) { return e.mount_point == "/"; }));
}

TEST(MountInfo, SystemMountPoints) {
    struct Case {
        const char* point;
        bool system;
    };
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
    const Case cases[] = {
        {"EOS_DIGITAL", "EOS_DIGITAL"}, {"My\\x20Card", "My Card"}, {"a\\x2fb", "a/b"},
        {"bad\\x2", "bad\\x2"},         {"bad\\xzz", "bad\\xzz"},   {"\\x41\\x42", "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mounts::decode_hex_escapes(c.name), c.label);
    }
}
