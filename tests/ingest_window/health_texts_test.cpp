/*
 * Checks the wording and the level of the facts shown about a destination drive, from the small
 * formatters up to the one-line verdict. Probes made by hand, at times with an estimate and a
 * measured speed, go into health_lines, and its rows are compared as whole texts.
 * destination_warnings gets the same kinds of probe and has to agree with the rows on where room
 * runs out. The rows come in a fixed order, Connection first and Measured speed last, and several
 * tests reach them by position.
 */
#include "ingest_window/health_texts.h"

#include <gtest/gtest.h>

using namespace reelwarden::health;
using namespace reelwarden::ingest_window;
using Kind = ConnectionKind::Kind;
using namespace std::chrono_literals;

namespace {

// Binary, while the sizes in the texts are decimal: the 64 * mib that must stay free is 67'108'864
// bytes and reads as 67 MB.
constexpr std::uint64_t mib = 1024 * 1024;

// superspeed tells what the device can do, bps what its link runs at; a USB 3 device stuck on a
// USB 2 link has true and 480'000'000.
UsbHop hop(const char* name, std::uint64_t bps, bool superspeed) { return {name, bps, superspeed}; }

// The drive's own link comes first, then the hub it hangs on; an empty list is a link that
// couldn't be read. exFAT and 500 GB free keep the file system and space rules quiet.
DriveProbe usb(std::vector<UsbHop> links) {
    return {.connection = {.kind = Kind::Usb},
            .usb_link = std::move(links),
            .file_system = "exFAT",
            .free = 500'000'000'000};
}

// Finding a row by label spares a test from knowing whether a Latency row has moved the others
// down. ADD_FAILURE is used because the fatal macros need a function returning void; the empty row
// handed back then fails the comparison too.
HealthLine line_of(const std::vector<HealthLine>& lines, const std::string& label) {
    for (const auto& l : lines)
        if (l.label == label) return l;
    ADD_FAILURE() << "no line " << label;
    return {};
}

}  // namespace

TEST(HealthTexts, SmallTexts) {
    EXPECT_EQ(link_speed_text(480'000'000), "480 Mb/s");
    EXPECT_EQ(link_speed_text(5'000'000'000), "5 Gb/s");
    EXPECT_EQ(link_speed_text(10'000'000'000), "10 Gb/s");
    EXPECT_EQ(link_speed_text(2'500'000'000), "2.5 Gb/s");
    // Usable speed is below the raw one: 480 Mb/s is 60 MB/s raw and counts as 40.2, 5 Gb/s is 625
    // and counts as 500.
    EXPECT_EQ(megabyte_rate_text(usable_throughput(480'000'000)), "40.2 MB/s");
    EXPECT_EQ(megabyte_rate_text(usable_throughput(5'000'000'000)), "500 MB/s");
    EXPECT_EQ(milliseconds_text(8'500'000ns), "8.5 ms");
    EXPECT_EQ(milliseconds_text(250ms), "250 ms");
    EXPECT_EQ(write_time_text(59), "under a minute");
    // Ninety seconds goes up to 2 min, but past the hour the rest is cut: 3700 s is 1 h and 100 s,
    // which reads as 1 min.
    EXPECT_EQ(write_time_text(90), "about 2 min");
    EXPECT_EQ(write_time_text(3700), "about 1 h 1 min");
    // One fraction runs over both halves of the test, so reading starts at 50 % and not at 0.
    EXPECT_EQ(speed_test_progress_text(0.49f), "Writing… 49 %");
    EXPECT_EQ(speed_test_progress_text(0.5f), "Reading… 50 %");
    EXPECT_EQ(speed_test_end_text({.kind = SpeedTestResult::Kind::Done, .write_bps = 1, .read_bps = 1}), "");
    EXPECT_EQ(speed_test_end_text({.kind = SpeedTestResult::Kind::Stopped}), "Stopped. The test file was removed.");
    EXPECT_EQ(speed_test_end_text({.kind = SpeedTestResult::Kind::Failed, .error = "The destination isn't there."}),
              "The test failed: The destination isn't there.");
}

// The value shows the drive's own link; detail and level tell what holds it back. A hub that is no
// faster than the drive gives a warning: 10 Gb/s behind 10 Gb/s warns, 5 behind 10 doesn't. At 480
// Mb/s a USB 3 device is Bad, while a USB 2 stick is Good, being as fast as it can go.
TEST(HealthTexts, ConnectionLine) {
    struct Case {
        DriveProbe probe;
        std::string value, detail;
        Level level;
    } cases[] = {
        {usb({hop("SSD", 480'000'000, true)}), "USB · 480 Mb/s",
         "SSD can do USB 3 but runs at USB 2 speed: check the cable or port.", Level::Bad},
        {usb({hop("SSD", 10'000'000'000, true), hop("Hub", 5'000'000'000, true)}), "USB · 10 Gb/s",
         "SSD sits behind Hub at 5 Gb/s: the hub's link is the ceiling.", Level::Warning},
        {usb({hop("SSD", 10'000'000'000, true), hop("Hub", 10'000'000'000, true)}), "USB · 10 Gb/s",
         "SSD sits behind Hub at 10 Gb/s: the hub's link is the ceiling.", Level::Warning},
        {usb({hop("SSD", 5'000'000'000, true), hop("Hub", 10'000'000'000, true)}), "USB · 5 Gb/s",
         "SSD · up to about 500 MB/s", Level::Good},
        {usb({hop("Stick", 480'000'000, false)}), "USB · 480 Mb/s", "Stick · up to about 40.2 MB/s", Level::Good},
        {usb({}), "USB", "The link speed couldn't be read.", Level::Warning},
        {{.connection = {.kind = Kind::CardSlot}}, "Card slot", "", Level::Good},
        {{.connection = {.kind = Kind::Nvme, .external = true}}, "PCIe / NVMe (external)", "", Level::Good},
        {{.connection = {.kind = Kind::Nvme}}, "Internal disk", "", Level::Good},
        {{.connection = {.kind = Kind::Sata}}, "Internal disk", "", Level::Good},
        {{.connection = {.kind = Kind::Other, .text = "Bus type 10"}}, "Bus type 10", "", Level::Good},
        {{.connection = {.kind = Kind::Network, .protocol = "SMB"}}, "SMB share", "", Level::Good},
        {{.connection = {.kind = Kind::Network, .protocol = "NFS", .server = "nas"}},
         "NFS share on nas",
         "",
         Level::Good},
        {{.connection = {.kind = Kind::Other, .text = "RAM disk"}}, "RAM disk", "", Level::Good},
        {{}, "Unknown", "", Level::Good},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value + " / " + c.detail);
        // The row is copied out, as the vector it came from is gone at the end of this statement.
        const auto line = health_lines(c.probe, std::nullopt, std::nullopt).front();
        EXPECT_EQ(line.label, "Connection");
        EXPECT_EQ(line.value, c.value);
        EXPECT_EQ(line.detail, c.detail);
        EXPECT_EQ(line.level, c.level);
    }
}

// The level follows the measured time, not the rounded text: 119'999'999 ns reads as 120 ms and is
// still Good, while 120 ms itself is a Warning. From 400 ms on the row is Bad, as it is for a
// share that gave no answer.
TEST(HealthTexts, LatencyLineOnlyForShares) {
    struct Case {
        std::optional<std::chrono::nanoseconds> latency;
        std::string value, detail;
        Level level;
    } cases[] = {
        {std::nullopt, "–", "The share didn't answer the probe.", Level::Bad},
        {8'500'000ns, "8.5 ms", "Small-file round trip.", Level::Good},
        {119'999'999ns, "120 ms", "Small-file round trip.", Level::Good},
        {120ms, "120 ms", "Slow for many small files.", Level::Warning},
        {250ms, "250 ms", "Slow for many small files.", Level::Warning},
        {399ms, "399 ms", "Slow for many small files.", Level::Warning},
        {400ms, "400 ms", "Very slow: each file waits on the network.", Level::Bad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const DriveProbe probe{.connection = {.kind = Kind::Network, .protocol = "SMB"}, .latency = c.latency};
        const auto lines = health_lines(probe, std::nullopt, std::nullopt);
        // Stops the test before lines[1] is read from a list that came out too short. The share
        // has five rows; the USB drive below has four, so File system moves up to index 1.
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[1], (HealthLine{"Latency", c.value, c.detail, c.level}));
    }
    const auto lines = health_lines(usb({}), std::nullopt, std::nullopt);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].label, "File system");
}

// Two limits are met from both sides. A largest file of 4'294'967'296 bytes makes the FAT row Bad;
// one byte less leaves the general caution. Room is enough when it covers the transfer plus 64
// MiB: 1'067'108'864 bytes for 1'000'000'000, and one byte less is Bad.
TEST(HealthTexts, FileSystemAndFreeSpaceLines) {
    struct Case {
        std::optional<std::string> fs;
        std::optional<std::uint64_t> free;
        // The bytes of the whole transfer, then its largest file. Without it the Free space row
        // just states the room.
        std::optional<TransferEstimate> estimate;
        HealthLine fs_line, free_line;
    } cases[] = {
        {"FAT16",
         100'000'000'000,
         TransferEstimate{5'000'000'000, 4'294'967'296},
         {"File system", "FAT16", "Files over 4 GB can't be stored; this transfer's largest is 4.3 GB.", Level::Bad},
         {"Free space", "100.0 GB free", "This transfer: 5.0 GB.", Level::Good}},
        {"FAT32",
         100'000'000'000,
         TransferEstimate{5'000'000'000, 4'294'967'295},
         {"File system", "FAT32", "Files over 4 GB can't be stored (long video clips).", Level::Warning},
         {"Free space", "100.0 GB free", "This transfer: 5.0 GB.", Level::Good}},
        {"exFAT",
         1'000'000'000 + 64 * mib - 1,
         TransferEstimate{1'000'000'000, 1},
         {"File system", "exFAT", "", Level::Good},
         {"Free space", "1.1 GB free", "Not enough for this transfer (1.0 GB).", Level::Bad}},
        {"ext4",
         1'000'000'000 + 64 * mib,
         TransferEstimate{1'000'000'000, 1},
         {"File system", "ext4", "", Level::Good},
         {"Free space", "1.1 GB free", "This transfer: 1.0 GB.", Level::Good}},
        {std::nullopt,
         std::nullopt,
         TransferEstimate{~0ull, 1},
         {"File system", "–", "", Level::Good},
         {"Free space", "–", "Couldn't be read.", Level::Bad}},
        {"FAT",
         5'000,
         std::nullopt,
         {"File system", "FAT", "Files over 4 GB can't be stored (long video clips).", Level::Warning},
         {"Free space", "5 KB free", "", Level::Good}},
        {"ntfs",
         ~0ull,
         TransferEstimate{~0ull, 0},
         {"File system", "ntfs", "", Level::Good},
         {"Free space", "18446744.1 TB free", "This transfer: 18446744.1 TB.", Level::Good}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fs_line.value + " " + c.free_line.value);
        const DriveProbe probe{.connection = {.kind = Kind::Sata}, .file_system = c.fs, .free = c.free};
        const auto lines = health_lines(probe, c.estimate, std::nullopt);
        EXPECT_EQ(line_of(lines, "File system"), c.fs_line);
        EXPECT_EQ(line_of(lines, "Free space"), c.free_line);
    }
}

// A write of 20 MB/s is Bad even beside a read of 900. The comparison with the link needs a known
// link speed: 100 MB/s is a Warning where 1000 is possible, but Good when the link couldn't be
// read.
TEST(HealthTexts, MeasuredSpeedLine) {
    const auto ten_gig = usb({hop("SSD", 10'000'000'000, true)});
    struct Case {
        DriveProbe probe;
        // Adds the time to write when there is a speed as well: 9'000'000'000 bytes at 100e6 a
        // second take 90 s, shown as about 2 min.
        std::optional<TransferEstimate> estimate;
        // Empty until a test has run; the row then tells the size of the test file. For
        // 300'000'000 bytes free, 143 MB matches half the room in units of 1024 * 1024:
        // 150'000'000 / 1'048'576.
        std::optional<MeasuredSpeed> speed;
        HealthLine line;
    } cases[] = {
        {ten_gig,
         std::nullopt,
         MeasuredSpeed{20e6, 900e6},
         {"Measured speed", "Write 20.0 MB/s · Read 900 MB/s", "Slow: a slow card or a failing drive.", Level::Bad}},
        {ten_gig,
         TransferEstimate{9'000'000'000, 1},
         MeasuredSpeed{100e6, 80e6},
         {"Measured speed", "Write 100 MB/s · Read 80.0 MB/s",
          "Well under what the link allows (1000 MB/s): the drive is the limit. This transfer: about 2 min to write.",
          Level::Warning}},
        {usb({}),
         TransferEstimate{370'000'000'000, 1},
         MeasuredSpeed{100e6, 100e6},
         {"Measured speed", "Write 100 MB/s · Read 100 MB/s", "This transfer: about 1 h 1 min to write.", Level::Good}},
        {ten_gig,
         std::nullopt,
         MeasuredSpeed{300e6, 300e6},
         {"Measured speed", "Write 300 MB/s · Read 300 MB/s", "", Level::Good}},
        {{.free = 300'000'000},
         std::nullopt,
         std::nullopt,
         {"Measured speed", "Not measured", "Writes and reads a 143 MB test file, then removes it.", Level::Good}},
        {{.free = 20'000'000},
         std::nullopt,
         std::nullopt,
         {"Measured speed", "Not measured", "Too little free space for a test file.", Level::Good}},
        {{},
         std::nullopt,
         std::nullopt,
         {"Measured speed", "Not measured", "Writes and reads a 256 MB test file, then removes it.", Level::Good}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.detail);
        EXPECT_EQ(health_lines(c.probe, c.estimate, c.speed).back(), c.line);
    }
}

// Whole lists are compared, so a warning too many fails like a missing one, and the Primary's
// comes before the Backup's. Several cases sit on either side of a limit: 480'000'000 bits a
// second warns and 480'000'001 doesn't, 399 ms is silent and 400 ms warns.
TEST(HealthTexts, DestinationWarnings) {
    using enum DestinationWarning::Role;
    const auto usb2 = usb({hop("SSD", 480'000'000, true)});
    // Has no link speed, so just the file system can raise a warning here. That takes an estimate
    // too: without a largest file to hold against the limit, FAT32 stays silent.
    const DriveProbe fat{.connection = {.kind = Kind::Usb}, .file_system = "FAT32", .free = 100'000'000'000};
    const DriveProbe slow{.connection = {.kind = Kind::Network, .protocol = "SMB"}, .latency = 412ms};
    struct Case {
        const char* name;
        std::optional<DriveProbe> primary, backup;
        std::optional<TransferEstimate> estimate;
        std::vector<DestinationWarning> warnings;
    } cases[] = {
        {"nothing probed", std::nullopt, std::nullopt, TransferEstimate{1, 1}, {}},
        {"usb2 then fat",
         usb2,
         fat,
         TransferEstimate{5'000'000'000, 5'000'000'000},
         {{"Primary runs at USB 2 speed", "A USB 3 device on a 480 Mb/s link: check the cable or port.", Primary},
          {"Backup is FAT32", "It can't store files over 4 GB; the largest here is 5.0 GB.", Backup}}},
        {"fat at 4 GiB - 1", std::nullopt, fat, TransferEstimate{4'294'967'295, 4'294'967'295}, {}},
        {"no estimate",
         usb2,
         fat,
         std::nullopt,
         {{"Primary runs at USB 2 speed", "A USB 3 device on a 480 Mb/s link: check the cable or port.", Primary}}},
        {"usb2 device", usb({hop("Stick", 480'000'000, false)}), std::nullopt, std::nullopt, {}},
        {"usb3 at 480000001", usb({hop("SSD", 480'000'001, true)}), std::nullopt, std::nullopt, {}},
        {"space exactly enough", DriveProbe{.free = 1'000 + 64 * mib}, std::nullopt, TransferEstimate{1'000, 1}, {}},
        {"space one byte short",
         DriveProbe{.free = 1'000 + 64 * mib - 1},
         std::nullopt,
         TransferEstimate{1'000, 1},
         {{"Not enough space on Primary", "1 KB needed and 67 MB kept free, 67 MB free.", Primary}}},
        {"slow share",
         std::nullopt,
         slow,
         std::nullopt,
         {{"Backup share is very slow", "412 ms per small file: the transfer will crawl.", Backup}}},
        {"399 ms", DriveProbe{.latency = 399ms}, std::nullopt, std::nullopt, {}},
        {"400 ms",
         DriveProbe{.latency = 400ms},
         std::nullopt,
         std::nullopt,
         {{"Primary share is very slow", "400 ms per small file: the transfer will crawl.", Primary}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(destination_warnings(c.primary, c.backup, c.estimate), c.warnings);
    }
}

// Folders on one drive share its room: the backup there has to hold both copies, as Start counts them.
TEST(DestinationWarnings, OneDriveForBothHoldsBothCopies) {
    constexpr std::uint64_t mib = 1024 * 1024;
    // 69'108'864 bytes, which is 2'000'000 above what is kept free: room for one copy of 1'500'000
    // bytes, not for two.
    const DriveProbe drive{.free = 2'000'000 + 64 * mib};
    const TransferEstimate estimate{1'500'000, 1};
    EXPECT_EQ(destination_warnings(drive, drive, estimate, false), std::vector<DestinationWarning>{});
    // With both folders on one drive the need becomes 3'000'000 bytes. The Primary gets no
    // warning, as the first copy still fits.
    EXPECT_EQ(
        destination_warnings(drive, drive, estimate, true),
        (std::vector<DestinationWarning>{{"Not enough space on Backup", "3 MB needed and 67 MB kept free, 69 MB free.",
                                          DestinationWarning::Role::Backup}}));
}

// The popup of the Backup on the Primary's drive counts what its warning counts: both copies, in the room
// and in the time to write; the Primary's, and a Backup of its own, one copy.
TEST(HealthTexts, TheBackupOnThePrimarysDriveCountsBothCopies) {
    const DriveProbe drive{.free = 2'000'000 + 64 * mib};
    const TransferEstimate estimate{1'500'000, 1};
    // Gives whole minutes: 1'500'000 / 25'000 is 60 s for one copy, and 3'000'000 / 25'000 is 120
    // s for two.
    const MeasuredSpeed speed{.write_bps = 25'000, .read_bps = 100'000'000};
    struct Case {
        DestinationWarning::Role role;
        bool one_drive;
        const char* room;
        const char* time;
    };
    const Case cases[] = {
        {DestinationWarning::Role::Backup, true, "Not enough for this transfer (3 MB).", "about 2 min"},
        {DestinationWarning::Role::Primary, true, "This transfer: 2 MB.", "about 1 min"},
        {DestinationWarning::Role::Backup, false, "This transfer: 2 MB.", "about 1 min"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        // health_lines takes no role, so the doubling for a Backup on a shared drive has to be in
        // the estimate before it is called.
        const auto counted = role_estimate(estimate, c.role, c.one_drive);
        const auto lines = health_lines(drive, counted, speed);
        EXPECT_EQ(line_of(lines, "Free space").detail, c.room);
        // Searched for within the detail, since words about the speed can stand before the time.
        EXPECT_NE(line_of(lines, "Measured speed").detail.find(c.time), std::string::npos)
            << line_of(lines, "Measured speed").detail;
        // The warning, on the same figures, fires exactly where the popup says there is no room.
        const bool warned = !destination_warnings(std::nullopt, drive, estimate, c.one_drive).empty() &&
                            c.role == DestinationWarning::Role::Backup;
        // The drive is passed as the Backup in each case, so with one_drive set a warning comes
        // back even when c.role is Primary; the role test drops it.
        EXPECT_EQ(warned, line_of(lines, "Free space").level == Level::Bad);
    }
    EXPECT_EQ(role_estimate(std::nullopt, DestinationWarning::Role::Backup, true), std::nullopt);
}

// What the popup says as it opens: its worst fact, the first of them on a tie; the free space when every
// fact is good.
TEST(HealthTexts, TheVerdictIsTheWorstFact) {
    const std::vector<HealthLine> good = {{"Connection", "Internal disk", "", Level::Good},
                                          {"File system", "ext4", "", Level::Good},
                                          {"Free space", "13 MB free", "", Level::Good}};
    std::vector<HealthLine> short_of_room = good;
    short_of_room[2] = {"Free space", "13 MB free", "Not enough for this transfer (151 KB).", Level::Bad};
    std::vector<HealthLine> two_bad = short_of_room;
    // Rows 0 and 2 are now both Bad, and the verdict has to name the earlier one, the Connection.
    two_bad[0] = {"Connection", "USB · 480 Mb/s", "SSD can do USB 3 but runs at USB 2 speed.", Level::Bad};
    std::vector<HealthLine> a_caution = good;
    a_caution[1] = {"File system", "vfat", "Files over 4 GB can't be stored (long video clips).", Level::Warning};
    struct Case {
        std::vector<HealthLine> lines;
        const char* verdict;
    };
    // A verdict is label, value and, after a dash, the detail. A row without a detail ends at its
    // value, and an empty list gives an empty text.
    const Case cases[] = {
        {good, "Free space 13 MB free"},
        {short_of_room, "Free space 13 MB free – Not enough for this transfer (151 KB)."},
        {two_bad, "Connection USB · 480 Mb/s – SSD can do USB 3 but runs at USB 2 speed."},
        {a_caution, "File system vfat – Files over 4 GB can't be stored (long video clips)."},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(health_verdict(c.lines), c.verdict);
}
