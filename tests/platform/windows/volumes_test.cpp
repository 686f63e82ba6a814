/*
 * Runs the Windows platform functions against the real machine: its drives, folders, computer
 * name, memory and credential store. The expected values are therefore relations that hold on any
 * machine, such as available space not exceeding the total, rather than fixed numbers. Where the
 * machine has no second drive or no usable credential store, the test skips instead of failing.
 */
#include "platform/volumes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/credentials.h"
#include "platform/host_name.h"
#include "platform/known_folders.h"
#include "platform/memory.h"
#include "support/test_support.h"

namespace reelwarden::platform {
namespace {

// Wine offers its drive mappings (Z: for the root of this machine) as logical drives; the drive Windows is
// on stays out.
TEST(WindowsDrives, ListsTheLogicalDrivesBesideTheSystemDrive) {
    const auto volumes = mounted_volumes();
    if (volumes.empty()) GTEST_SKIP() << "no logical drive here but the system's own";
    for (const MountedVolume& volume : volumes) {
        SCOPED_TRACE(volume.root.string());
        ASSERT_EQ(volume.root.native().size(), 3u);
        EXPECT_NE(volume.root.native().substr(0, 2), L"C:");
        EXPECT_EQ(volume.device, R"(\\.\)" + volume.root.string().substr(0, 2));
        EXPECT_FALSE(volume.file_system.empty());
        EXPECT_EQ(identify_volume(volume.device).type, volume.file_system);
        EXPECT_TRUE(is_still_mounted(volume.root, volume.device_id));
        // The root alone is not enough: another device id at the same root counts as no longer
        // mounted.
        EXPECT_FALSE(is_still_mounted(volume.root, volume.device_id + 1));
        const auto space = volume_space(volume.root);
        ASSERT_TRUE(space);
        EXPECT_GT(space->total, 0u);
        EXPECT_LE(space->available, space->total);
    }
}

TEST(WindowsDrives, FreeSpaceOfAFolder) {
    testing::TempDir dir;
    const auto space = volume_space(dir.path());
    ASSERT_TRUE(space);
    EXPECT_GT(space->total, 0u);
    EXPECT_LE(space->free, space->total);
    EXPECT_LE(space->available, space->total);
    // A missing folder gives no value, not a space of zero bytes.
    EXPECT_FALSE(volume_space(dir / "no such folder"));
}

TEST(WindowsSystem, KnownFoldersComputerNameAndMemory) {
    const auto folders = known_folders();
    ASSERT_TRUE(folders);
    EXPECT_TRUE(std::filesystem::is_directory(folders->config_base)) << folders->config_base;
    EXPECT_EQ(folders->config_base, folders->data_base);
    EXPECT_NE(folders->cache_base, folders->config_base);
    const auto name = host_name();
    ASSERT_TRUE(name) << name.error();
    char* variable = std::getenv("COMPUTERNAME");
    if (variable) {
        EXPECT_EQ(*name, variable);
    }
    EXPECT_GT(physical_memory_bytes().value_or(0), 0u);
}

TEST(WindowsCredentials, WritesReadsReplacesAndDeletes) {
    const std::string service = "Reelwarden test";
    // The process id keeps runs at the same time from sharing an entry in the user's real store.
    const std::string user = "account-" + std::to_string(GetCurrentProcessId());
    const auto missing = read_credential(service, user);
    ASSERT_FALSE(missing);
    // An absent entry sets no_entry; a different error here means the store itself cannot be used.
    if (!missing.error().no_entry) GTEST_SKIP() << "no credential store here: " << missing.error().message;
    const std::string secret = "wJalr XUtnFEMI/K7MDENG \xc3\xa9 +/=";
    ASSERT_TRUE(write_credential(service, user, secret));
    EXPECT_EQ(read_credential(service, user), secret);
    ASSERT_TRUE(write_credential(service, user, "second"));
    EXPECT_EQ(read_credential(service, user), "second");
    EXPECT_FALSE(read_credential(service, user + "x"));
    ASSERT_TRUE(delete_credential(service, user));
    // Deleting leads back to the state before the first write, and a second delete reports
    // failure.
    EXPECT_TRUE(read_credential(service, user).error().no_entry);
    EXPECT_FALSE(delete_credential(service, user));
    EXPECT_EQ(credential_store_name, "Windows Credential Manager");
}

}  // namespace
}  // namespace reelwarden::platform
