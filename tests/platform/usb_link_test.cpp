/*
 * Checks how the USB links between a disk and its root hub are found, and how a device's BOS
 * descriptors tell whether it can do SuperSpeed. The tests build device folders with small text
 * files in a temporary tree, hang a disk below one of them and compare the list of hops. The
 * descriptor reader is first tested alone on byte vectors. The last test joins the two by writing
 * such bytes into a device folder for the walk to find.
 */
#include "platform/usb_link.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

using reelwarden::platform::usb_link_of_disk;
using reelwarden::platform::UsbHop;
using reelwarden::testing::TempDir;
using reelwarden::testing::write_file;

// The walk through the device tree of folders is Linux's; the BOS descriptors are read alike everywhere.
#ifndef _WIN32
namespace {

// A USB device folder as the kernel's device tree shows it.
void usb_device(const std::filesystem::path& folder, const char* speed, const char* version, const char* product) {
    write_file(folder / "devnum", "3\n");
    write_file(folder / "speed", std::string(speed) + "\n");
    write_file(folder / "version", std::string(version) + "\n");
    // Without a product the file is not made at all, which is how a device that gives no name is
    // shown.
    if (product) write_file(folder / "product", std::string(product) + "\n");
}

std::filesystem::path disk_below(const std::filesystem::path& device) {
    // The folders between device and disk hold none of the USB files, so the walk has to climb
    // past them. The interface name is the same below any device and plays no part in the expected
    // results.
    const auto disk = device / "2-1.4:1.0/host3/target3:0:0/3:0:0:0/block/sdb";
    std::filesystem::create_directories(disk);
    return disk;
}

}  // namespace

TEST(UsbLink, WalksFromTheDiskToTheRootHub) {
    TempDir sys;
    const auto root_hub = sys / "devices/pci0000:00/0000:00:14.0/usb2";
    // Some versions here start with a space, which the reader must accept.
    usb_device(root_hub, "5000", " 3.00", "xHCI Host Controller");
    usb_device(root_hub / "2-1", "480", " 2.10", "USB2.0 Hub");
    usb_device(root_hub / "2-1/2-1.4", "480", " 3.20", "Extreme SSD");
    // Nearest to the disk comes first, and the root hub is left out. The speed is that of the
    // link, 480 meaning 480 Mbit/s, while the last field follows what the device can do: version
    // 3.20 makes it true even at 480.
    const std::vector<UsbHop> expected = {
        {"Extreme SSD", 480'000'000, true},  // a USB 3 drive held back to USB 2 speed
        {"USB2.0 Hub", 480'000'000, false},
    };
    EXPECT_EQ(usb_link_of_disk(disk_below(root_hub / "2-1/2-1.4")), expected);
}

TEST(UsbLink, SpeedsAndMissingNames) {
    struct Case {
        const char* speed;
        const char* version;
        std::uint64_t bps;
        bool superspeed;
    };
    // The speed is text in Mbit/s and may have a fraction: "1.5" has to give 1,500,000 bits per
    // second, and "20000" gives 20,000,000,000, which no longer fits in 32 bits.
    const Case cases[] = {
        {"1.5", "1.10", 1'500'000, false},       {"12", "2.00", 12'000'000, false},
        {"5000", "3.10", 5'000'000'000, true},   {"10000", "3.20", 10'000'000'000, true},
        {"20000", "3.20", 20'000'000'000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        TempDir sys;
        const auto device = sys / "devices/pci0000:00/usb1/1-2";
        usb_device(sys / "devices/pci0000:00/usb1", "480", "2.00", nullptr);
        usb_device(device, c.speed, c.version, nullptr);
        // A device without a product is listed as "USB device". The folder usb1 above it has a
        // speed too but is the root hub, so one hop remains.
        const std::vector<UsbHop> expected = {{"USB device", c.bps, c.superspeed}};
        EXPECT_EQ(usb_link_of_disk(disk_below(device)), expected);
    }
}

TEST(UsbLink, ALevelWithoutASpeedIsPassedOver) {
    TempDir sys;
    const auto root_hub = sys / "devices/pci0000:00/usb3";
    usb_device(root_hub, "480", "2.00", nullptr);
    usb_device(root_hub / "3-1", "480", "2.00", "Hub");
    // A speed that is not a number drops this level alone: the walk goes on and still finds the
    // hub above it.
    usb_device(root_hub / "3-1/3-1.2", "unknown", "2.00", "Card reader");
    const std::vector<UsbHop> expected = {{"Hub", 480'000'000, false}};
    EXPECT_EQ(usb_link_of_disk(disk_below(root_hub / "3-1/3-1.2")), expected);
}

TEST(UsbLink, ADiskOutsideUsbHasNoLinks) {
    TempDir sys;
    const auto disk = sys / "devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda";
    std::filesystem::create_directories(disk);
    EXPECT_TRUE(usb_link_of_disk(disk).empty());
    // A folder that does not exist gives the same empty list as a disk on another bus, not an
    // error.
    EXPECT_TRUE(usb_link_of_disk(sys / "no/such/folder").empty());
}

#endif

namespace {

// BOS descriptor sets as devices send them: the 5-byte header, then device capabilities.
const std::vector<std::uint8_t> usb2_extension_only = {0x05, 0x0F, 0x0C, 0x00, 0x01, 0x07,
                                                       0x10, 0x02, 0x06, 0x00, 0x00, 0x00};
const std::vector<std::uint8_t> with_superspeed = {0x05, 0x0F, 0x16, 0x00, 0x02, 0x07, 0x10, 0x02, 0x06, 0x00, 0x00,
                                                   0x00, 0x0A, 0x10, 0x03, 0x00, 0x0E, 0x00, 0x01, 0x0A, 0xFF, 0x07};
const std::vector<std::uint8_t> with_superspeed_plus = {0x05, 0x0F, 0x15, 0x00, 0x01, 0x10, 0x10,
                                                        0x0A, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
                                                        0x11, 0x00, 0x00, 0x30, 0x40, 0x0A, 0x00};

#ifndef _WIN32
// Made from the iterator range and not from a C string, so zero bytes in the descriptors do not
// end the text.
std::string as_text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
#endif

}  // namespace

TEST(UsbLink, SuperSpeedCapabilityFromTheBosDescriptors) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bos;
        bool superspeed;
    };
    // The three broken sets are copies of the one that yields true, each changed in one respect,
    // so a false result can come from that change alone.
    std::vector<std::uint8_t> cut = with_superspeed;
    cut.resize(15);  // the SuperSpeed capability does not fit any more
    std::vector<std::uint8_t> zero_length = with_superspeed;
    // This is the length of the first capability, right after the 5-byte header. A reader that
    // steps forward by this length would never move on, so it must stop here, and the SuperSpeed
    // capability further on is not found.
    zero_length[5] = 0;
    std::vector<std::uint8_t> not_bos = with_superspeed;
    // The second byte tells the kind of descriptor; with another kind there the capabilities
    // behind it must not be read.
    not_bos[1] = 0x02;
    const Case cases[] = {
        {"USB 2.0 extension only", usb2_extension_only, false},
        {"SuperSpeed", with_superspeed, true},
        {"SuperSpeedPlus", with_superspeed_plus, true},
        {"cut short", cut, false},
        {"capability of length 0", zero_length, false},
        {"not a BOS descriptor", not_bos, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reelwarden::platform::bos_lists_superspeed(c.bos), c.superspeed);
    }
}

#ifndef _WIN32
// A USB 3 drive on a USB 2 link reports release 2.10; its BOS descriptors still say SuperSpeed.
TEST(UsbLink, AUsb3DriveAtHighSpeedIsFoundByItsBosDescriptors) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::uint8_t>> bos;
        bool superspeed;
    };
    // Speed and version are the same for all three, so the descriptors alone decide the last field
    // of the hop.
    const Case cases[] = {{"USB 3 drive", with_superspeed, true},
                          {"USB 2 drive", usb2_extension_only, false},
                          {"descriptors not readable", std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir sys;
        const auto root_hub = sys / "devices/pci0000:00/0000:00:14.0/usb1";
        usb_device(root_hub, "480", " 2.00", nullptr);
        usb_device(root_hub / "1-3", "480", " 2.10", "Portable SSD");
        // With no value the file is not written, and the device then counts as not capable of
        // SuperSpeed; the hop itself is still listed.
        if (c.bos) write_file(root_hub / "1-3/bos_descriptors", as_text(*c.bos));
        const std::vector<UsbHop> expected = {{"Portable SSD", 480'000'000, c.superspeed}};
        EXPECT_EQ(usb_link_of_disk(disk_below(root_hub / "1-3")), expected);
    }
}
#endif
