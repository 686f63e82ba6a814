/*
 * Checks how a destination path becomes a report on the drive behind it: the nearest folder that
 * exists, then its file system, free space, connection and, for a share, latency. Path climbing,
 * temporary names and the table of connection facts need no special drive; the rest runs on a
 * temporary folder, or on a tmpfs or disk image mounted for the test. Where a mount can't be had,
 * the test skips with the reason. Several tests list the folder afterwards, since probing must
 * leave nothing behind.
 */
#include "health/probe.h"

#include <gtest/gtest.h>
#include <regex>

#include "platform/process_id.h"
#include "support/test_support.h"
#ifndef _WIN32
#include "support/volume_fixture.h"
#endif

namespace fs = std::filesystem;
using reelwarden::health::ConnectionKind;
using reelwarden::platform::DiskBus;
using reelwarden::platform::DriveFacts;
using reelwarden::testing::TempDir;
#ifndef _WIN32
using reelwarden::testing::MountedImage;
using reelwarden::testing::MountedTmpfs;
#endif
using Kind = ConnectionKind::Kind;

namespace {

#ifdef _WIN32
constexpr const char* no_mounts = "a Windows program mounts no tmpfs or disk image";
#endif

// Lists one level only, in no set order, and includes names that start with a dot, so a leftover
// temporary file shows up. The iterator throws if the folder is missing, which fails the test
// instead of passing for an empty folder.
std::vector<fs::path> entries_of(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
    return found;
}

}  // namespace

TEST(DriveProbe, NearestExistingFolder) {
    TempDir dir;
    fs::create_directories(dir / "Ingest");
    reelwarden::testing::write_file(dir / "file", "x");
    // Two levels are missing here, so the search climbs from "cam A" past "Day 3" to "Ingest".
    EXPECT_EQ(reelwarden::health::nearest_existing_folder(dir / "Ingest/Day 3/cam A"), dir / "Ingest");
    EXPECT_EQ(reelwarden::health::nearest_existing_folder(dir / "Ingest"), dir / "Ingest");
    // A file on the way doesn't count although it exists: the answer has to be a folder, so the
    // climb goes on to the parent of "file".
    EXPECT_EQ(reelwarden::health::nearest_existing_folder(dir / "file/below"), dir.path());
    // A relative path with no existing part gives no answer, not the working directory. The test
    // must therefore run where no folder of this name exists.
    EXPECT_EQ(reelwarden::health::nearest_existing_folder("no-such-relative/folder"), std::nullopt);
    EXPECT_EQ(reelwarden::health::nearest_existing_folder(""), std::nullopt);
}

TEST(DriveProbe, UniqueTempName) {
    const fs::path name = reelwarden::health::unique_temp_name("/media/card", "probe");
    EXPECT_EQ(name.parent_path(), "/media/card");
    // The purpose and the process id are part of the name, followed by eight lowercase hex digits.
    // regex_match has to cover the whole name, so extra characters at either end fail.
    const std::regex form(R"(\.reelwarden-probe-)" + std::to_string(reelwarden::platform::current_process_id()) +
                          R"(-[0-9a-f]{8}\.tmp)");
    EXPECT_TRUE(std::regex_match(name.filename().string(), form)) << name;
    // With the same folder and purpose, two names from one process must still differ, and there
    // the process id can't tell them apart.
    EXPECT_NE(reelwarden::health::unique_temp_name("/x", "speed-test"),
              reelwarden::health::unique_temp_name("/x", "speed-test"));
}

TEST(DriveProbe, ConnectionFromMountAndDeviceTree) {
    // Facts go in as plain data, so mounts and buses this machine lacks are covered as well.
    // Fields a row leaves out keep their defaults.
    struct Case {
        DriveFacts facts;
        ConnectionKind kind;
    };
    const auto device = [](const char* path) { return std::optional<fs::path>(path); };
    // With a network type, the server is cut out of the source: "me@edit-bay:/cards" loses the
    // user and the path, and "[fd00::2]:/media" its brackets, so a split at the first colon would
    // be wrong. Without a bus, the device path decides, or the type if there is no device: the
    // first USB path and the SATA path both have host and target parts and differ by "usb2" and
    // "ata1". A named bus outranks the path: the last row has a "usb2" path and is still SATA.
    const Case cases[] = {
        {{.source = "nas:/media", .mounted_type = "nfs4"}, {.kind = Kind::Network, .protocol = "NFS", .server = "nas"}},
        {{.source = "//nas/media", .mounted_type = "cifs"},
         {.kind = Kind::Network, .protocol = "SMB", .server = "nas"}},
        {{.source = "me@edit-bay:/cards", .mounted_type = "fuse.sshfs"},
         {.kind = Kind::Network, .protocol = "SSHFS", .server = "edit-bay"}},
        {{.source = "[fd00::2]:/media", .mounted_type = "nfs"},
         {.kind = Kind::Network, .protocol = "NFS", .server = "fd00::2"}},
        {{.mounted_type = "exfat",
          .disk_device = device(
              "/sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host3/target3:0:0/3:0:0:0/block/sdb")},
         {.kind = Kind::Usb}},
        {{.mounted_type = "ext4",
          .disk_device = device("/sys/devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda")},
         {.kind = Kind::Sata}},
        {{.mounted_type = "ext4",
          .disk_device = device("/sys/devices/pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0/nvme0n1")},
         {.kind = Kind::Nvme}},
        {{.mounted_type = "exfat",
          .disk_device = device("/sys/devices/pci0000:00/0000:00:07.0/0000:05:00.0/nvme/nvme1/nvme1n1"),
          .external = true},
         {.kind = Kind::Nvme, .external = true}},
        // Only an NVMe drive is told apart by its port; a USB stick is on a cable anyway.
        {{.mounted_type = "exfat",
          .disk_device = device("/sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/block/sdb"),
          .external = true},
         {.kind = Kind::Usb}},
        {{.mounted_type = "vfat",
          .disk_device = device("/sys/devices/pci0000:00/0000:00:14.5/mmc_host/mmc0/mmc0:aaaa/block/mmcblk0")},
         {.kind = Kind::CardSlot}},
        {{.mounted_type = "ext4", .disk_device = device("/sys/devices/virtual/block/loop3")},
         {.kind = Kind::Other, .text = "Virtual disk"}},
        {{.mounted_type = "xfs", .disk_device = device("/sys/devices/virtual/block/md0")},
         {.kind = Kind::Other, .text = "RAID"}},
        {{.mounted_type = "tmpfs"}, {.kind = Kind::Other, .text = "RAM disk"}},
        {{.mounted_type = "fuse.mystery"}, {.kind = Kind::Undetermined}},
        {{.mounted_type = "ext4", .disk_device = device("/sys/devices/platform/something/block/xyz")},
         {.kind = Kind::Undetermined}},
        // Where the system names the bus outright (Windows), that holds whatever the disk's name says.
        {{.mounted_type = "exfat",
          .disk_device = device(R"(USBSTOR\DISK&VEN_SANDISK&PROD_EXTREME\4C53)"),
          .bus = DiskBus::Usb},
         {.kind = Kind::Usb}},
        {{.mounted_type = "exfat",
          .disk_device = device(R"(SCSI\DISK&VEN_SAMSUNG&PROD_PORTABLE_SSD\7&1C2E)"),
          .bus = DiskBus::Usb},
         {.kind = Kind::Usb}},
        {{.mounted_type = "vfat", .bus = DiskBus::CardSlot}, {.kind = Kind::CardSlot}},
        {{.mounted_type = "ntfs", .bus = DiskBus::Nvme}, {.kind = Kind::Nvme}},
        {{.mounted_type = "ntfs", .bus = DiskBus::Nvme, .external = true}, {.kind = Kind::Nvme, .external = true}},
        {{.mounted_type = "ntfs", .bus = DiskBus::Sata}, {.kind = Kind::Sata}},
        {{.mounted_type = "ntfs", .bus = DiskBus::Virtual}, {.kind = Kind::Other, .text = "Virtual disk"}},
        {{.mounted_type = "ntfs", .bus = DiskBus::Other, .bus_number = 8}, {.kind = Kind::Other, .text = "Bus type 8"}},
        {{.mounted_type = "ntfs", .bus = DiskBus::Other, .bus_number = 10},
         {.kind = Kind::Other, .text = "Bus type 10"}},
        {{.mounted_type = "ntfs",
          .disk_device = device("/sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/block/sdb"),
          .bus = DiskBus::Sata},
         {.kind = Kind::Sata}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facts.mounted_type + " " + c.facts.source);
        // The whole struct is compared, so the fields a row doesn't expect must be at their
        // defaults: the USB row with external set in its facts passes only if the result leaves
        // external unset.
        EXPECT_EQ(reelwarden::health::connection_of(c.facts), c.kind);
    }
}

TEST(DriveProbe, LatencyIsTheMedianAndLeavesNoFile) {
    TempDir dir;
    const auto latency = reelwarden::health::measure_latency(dir.path());
    // Stops the test on an empty result, because the next check dereferences it.
    ASSERT_TRUE(latency);
    EXPECT_GT(latency->count(), 0);
    EXPECT_TRUE(entries_of(dir.path()).empty());
}

// Whatever disk holds the temporary folder (Wine: a drive mapping of this machine's folders).
TEST(DriveProbe, ATemporaryFolderIsProbed) {
    TempDir dir;
    // The destination lies two levels below anything that exists. The job has to describe the
    // drive of the nearest existing folder and, as the last check shows, must not leave "Day 1"
    // behind.
    const auto probe = reelwarden::health::drive_probe_job(dir / "Day 1/Cam A");
    ASSERT_TRUE(probe.file_system);
    EXPECT_FALSE(probe.file_system->empty());
    ASSERT_TRUE(probe.free);
    EXPECT_GT(*probe.free, 0u);
    // The temporary folder may itself be on a share, where a latency may be present or absent, so
    // only other connections are held to having none.
    if (probe.connection.kind != Kind::Network) {
        EXPECT_FALSE(probe.latency);
    }
    if (probe.connection.kind != Kind::Usb) {
        EXPECT_TRUE(probe.usb_link.empty());
    }
    EXPECT_TRUE(entries_of(dir.path()).empty());
}

TEST(DriveProbe, TmpfsIsProbedAndTimed) {
#ifdef _WIN32
    // The skip alone wouldn't do: the mounting helpers aren't included on Windows, so the rest of
    // the body has to be compiled out as well.
    GTEST_SKIP() << no_mounts;
#else
    std::string why;
    const auto tmpfs = MountedTmpfs::create(8, why);
    // Without a mount, the reason in why becomes the skip message, so a machine that can't mount
    // doesn't fail the run.
    if (!tmpfs) GTEST_SKIP() << why;
    const auto probe = reelwarden::health::drive_probe_job(tmpfs->root() / "Day 1/Cam A");
    // The field is optional, but needs no check first: an empty optional never equals a value.
    EXPECT_EQ(probe.file_system, "tmpfs");
    EXPECT_EQ(probe.connection, (ConnectionKind{.kind = Kind::Other, .text = "RAM disk"}));
    ASSERT_TRUE(probe.free);
    // Free space is in bytes: the 8 MiB volume must report more than 7340032 and at most 8388608.
    // That allows the file system a little for itself and catches a figure taken from a larger
    // disk.
    EXPECT_GT(*probe.free, 7u * 1024 * 1024);
    EXPECT_LE(*probe.free, 8u * 1024 * 1024);
    EXPECT_FALSE(probe.latency);  // only shares are timed
    // Called directly, the measurement works on this volume, so the empty latency above doesn't
    // mean that the volume can't be timed.
    EXPECT_TRUE(reelwarden::health::measure_latency(tmpfs->root()).has_value());
    EXPECT_TRUE(entries_of(tmpfs->root()).empty());
#endif
}

TEST(DriveProbe, LatencyOnAReadOnlyVolumeIsAbsent) {
#ifdef _WIN32
    GTEST_SKIP() << no_mounts;
#else
    std::string why;
    const auto tmpfs = MountedTmpfs::create(1, why, /*read_only=*/true);
    if (!tmpfs) GTEST_SKIP() << why;
    // The measurement can't create a file on this mount. It must answer with nothing, not with a
    // time or an exception.
    EXPECT_FALSE(reelwarden::health::measure_latency(tmpfs->root()));
    EXPECT_TRUE(entries_of(tmpfs->root()).empty());
#endif
}

TEST(DriveProbe, LoopDiskIsAVirtualDiskWithItsFileSystem) {
#ifdef _WIN32
    GTEST_SKIP() << no_mounts;
#else
    std::string why;
    const auto card = MountedImage::create(MountedImage::Format::Fat, "EOS_DIGITAL", why);
    if (!card) GTEST_SKIP() << why;
    const auto probe = reelwarden::health::drive_probe_job(card->root() / "not yet");
    // The expected name tells the FAT width, which a mount type such as "vfat" in the table above
    // does not.
    EXPECT_EQ(probe.file_system, "FAT16");
    // The same answer as the "loop3" row of the table, reached here through a real mount.
    EXPECT_EQ(probe.connection, (ConnectionKind{.kind = Kind::Other, .text = "Virtual disk"}));
    EXPECT_TRUE(probe.usb_link.empty());
#endif
}

TEST(DriveProbe, NoExistingFolderGivesAnEmptyProbe) {
    // With no folder to ask about, the job returns a default probe; it neither throws nor
    // describes the working directory.
    EXPECT_EQ(reelwarden::health::drive_probe_job("nowhere/at/all"), reelwarden::health::DriveProbe{});
}
