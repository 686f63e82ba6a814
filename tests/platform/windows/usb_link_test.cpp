/*
 * Checks how device IDs, hub speeds and bus types are sorted into USB facts, and that disks off
 * USB yield no links. The first tests are fixed tables that need no hardware: each row goes
 * through one function and is traced, so a failure names its row. The last two depend on the
 * machine: one takes the IDs of the live device tree, keeps those whose enumerator rules out USB
 * and expects an empty link list for each, the other starts from the temporary folder's disk. Both
 * skip where the machine offers nothing to check.
 */
#include "platform/usb_link.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cfgmgr32.h>
#include <setupapi.h>
#include <usbspec.h>

#include "platform/drive_info.h"
#include "platform/windows/storage_device.h"
#include "platform/windows/usb_ports.h"
#include "platform/windows/win32.h"
#include "support/test_support.h"

namespace reelwarden::platform {
namespace {

// Every device the system knows of, by its instance ID.
std::vector<std::wstring> present_devices() {
    // An empty result stands for a list that could not be opened as well as for one without
    // devices; the caller skips on either.
    std::vector<std::wstring> ids;
    HDEVINFO list = SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    if (list == INVALID_HANDLE_VALUE) return ids;
    // SetupAPI requires cbSize to be set before the first call; the one structure is then refilled
    // for each index.
    SP_DEVINFO_DATA device{.cbSize = sizeof(SP_DEVINFO_DATA)};
    for (DWORD index = 0; SetupDiEnumDeviceInfo(list, index, &device); ++index) {
        wchar_t id[MAX_DEVICE_ID_LEN] = {};
        // A device whose ID cannot be read is left out, and the walk goes on with the next index.
        if (CM_Get_Device_IDW(device.DevInst, id, MAX_DEVICE_ID_LEN, 0) == CR_SUCCESS) ids.emplace_back(id);
    }
    SetupDiDestroyDeviceInfoList(list);
    return ids;
}

// Devices of these enumerators never hang on a USB hub.
bool never_on_usb(const std::wstring& id) {
    // The closing backslash makes the whole enumerator match, so PCIIDE\... is not taken for PCI\.
    // Case counts here: an ID in lower case returns false and is simply not walked.
    for (const wchar_t* enumerator : {LR"(ROOT\)", LR"(PCI\)", LR"(ACPI\)", LR"(HTREE\)"})
        if (id.starts_with(enumerator)) return true;
    return false;
}

TEST(WindowsUsbLink, NamesInTheDeviceTree) {
    struct Case {
        const wchar_t* id;
        bool usb_device;
        bool root_hub;
    };
    // Letter case makes no difference, and no ID is both a device and a root hub. An ID with MI_00
    // is one interface of a composite device, so it counts as neither, as does USB without a
    // backslash after it.
    const Case cases[] = {
        {LR"(USB\VID_0781&PID_5581\4C530001230101112364)", true, false},
        {LR"(usb\vid_0781&pid_5581\4c530001230101112364)", true, false},
        {LR"(USB\VID_05E3&PID_0610\5&2F1A0B5C&0&4)", true, false},
        {LR"(USB\VID_046D&PID_C52B&MI_00\7&1A2B3C4D&0&0000)", false, false},
        {LR"(USB\ROOT_HUB30\4&2A8A5A19&0)", false, true},
        {LR"(USB\ROOT_HUB20\4&1B0E3A8&0)", false, true},
        {LR"(USBSTOR\DISK&VEN_SANDISK&PROD_EXTREME&REV_1.00\4C530001230101112364&0)", false, false},
        {LR"(SCSI\DISK&VEN_SAMSUNG&PROD_PORTABLE_SSD_T5\7&1C2E3F4A&0&000000)", false, false},
        {LR"(PCI\VEN_8086&DEV_A36D&SUBSYS_86941043&REV_10\3&11583659&0&A0)", false, false},
        {LR"(USB)", false, false},
        {L"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::utf8(c.id));
        EXPECT_EQ(win32::is_usb_device_id(c.id), c.usb_device);
        EXPECT_EQ(win32::is_root_hub_id(c.id), c.root_hub);
    }
}

TEST(WindowsUsbLink, LinkSpeedsAsTheHubReportsThem) {
    struct Case {
        unsigned speed;
        bool superspeed_plus;
        std::uint64_t bps;
    };
    // The flag matters for UsbSuperSpeed, where it raises 5 to 10 Gbit/s. A speed outside the
    // known values, here 7, gives 0 instead of a guess.
    const Case cases[] = {
        {UsbLowSpeed, false, 1'500'000},       {UsbFullSpeed, false, 12'000'000},
        {UsbHighSpeed, false, 480'000'000},    {UsbSuperSpeed, false, 5'000'000'000},
        {UsbSuperSpeed, true, 10'000'000'000}, {7, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(win32::usb_link_bps(c.speed, c.superspeed_plus), c.bps);
    }
}

TEST(WindowsUsbLink, BusesByTheNamesTheProbeKnows) {
    struct Case {
        STORAGE_BUS_TYPE bus;
        std::optional<DiskBus> named;
    };
    // Other means a bus was reported but has no name here; only BusTypeUnknown gives no bus at
    // all.
    const Case cases[] = {
        {BusTypeUsb, DiskBus::Usb},
        {BusTypeSd, DiskBus::CardSlot},
        {BusTypeMmc, DiskBus::CardSlot},
        {BusTypeNvme, DiskBus::Nvme},
        {BusTypeSata, DiskBus::Sata},
        {BusTypeAta, DiskBus::Sata},
        {BusTypeVirtual, DiskBus::Virtual},
        {BusTypeFileBackedVirtual, DiskBus::Virtual},
        // Buses without a name of their own are named by their number.
        {BusTypeScsi, DiskBus::Other},
        {BusTypeAtapi, DiskBus::Other},
        {BusType1394, DiskBus::Other},
        {BusTypeSsa, DiskBus::Other},
        {BusTypeFibre, DiskBus::Other},
        {BusTypeRAID, DiskBus::Other},
        {BusTypeiScsi, DiskBus::Other},
        {BusTypeSas, DiskBus::Other},
        {BusTypeSpaces, DiskBus::Other},
        {static_cast<STORAGE_BUS_TYPE>(18), DiskBus::Other},
        {static_cast<STORAGE_BUS_TYPE>(40), DiskBus::Other},
        {BusTypeUnknown, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.bus));
        EXPECT_EQ(win32::disk_bus_of(c.bus), c.named);
    }
}

TEST(WindowsUsbLink, AnUnknownDiskIsNotOnAnExternalPort) {
    // An ID that leads to no device answers false, just as an empty one does.
    EXPECT_FALSE(win32::below_removable_device(L""));
    EXPECT_FALSE(win32::below_removable_device(LR"(SCSI\DISK&VEN_NONE&PROD_NOWHERE\0)"));
}

TEST(WindowsUsbLink, ADeviceNotBelowAUsbHubHasNoLinks) {
    EXPECT_TRUE(usb_link_of_disk("").empty());
    EXPECT_TRUE(usb_link_of_disk(LR"(USBSTOR\DISK&VEN_NONE&PROD_NOWHERE\0)").empty());
    const auto devices = present_devices();
    if (devices.empty()) GTEST_SKIP() << "the device tree lists no device here";
    int walked = 0;
    for (const std::wstring& id : devices) {
        if (!never_on_usb(id)) continue;
        SCOPED_TRACE(win32::utf8(id));
        EXPECT_TRUE(usb_link_of_disk(id).empty());
        // Counted so that a tree holding none of these enumerators ends as skipped, not as passed
        // with nothing checked.
        ++walked;
    }
    if (walked == 0) GTEST_SKIP() << "no root, PCI or ACPI device in the device tree here";
}

// Wine's drives are folders of this machine, on no disk it shows in its device tree.
TEST(WindowsUsbLink, ADriveOnNoUsbDiskHasNoLinks) {
    testing::TempDir dir;
    const auto facts = drive_facts(dir.path());
    ASSERT_TRUE(facts);
    if (facts->bus == DiskBus::Usb) GTEST_SKIP() << "the temporary folder is on a USB disk here";
    // Without a disk device there is no ID to look up, and the test ends with the facts alone.
    if (facts->disk_device) {
        EXPECT_TRUE(usb_link_of_disk(*facts->disk_device).empty());
    }
}

}  // namespace
}  // namespace reelwarden::platform
