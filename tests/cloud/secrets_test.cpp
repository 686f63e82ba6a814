#include "cloud/secrets.h"

#include <gtest/gtest.h>

#include "platform/credentials.h"
#include "support/keyring_session.h"

namespace reelwarden::cloud {
namespace {

using testing::KeyringSession;

#define NEED_KEYRING(session)                                                                     \
    if (!KeyringSession::available()) GTEST_SKIP() << "dbus-daemon, gnome-keyring or secret-tool missing"; \
    KeyringSession session;                                                                       \
    if (!session.ready()) GTEST_SKIP() << "gnome-keyring-daemon did not come up on the test bus"

TEST(CloudSecrets, StoresUnchangedAndReplaces) {
    NEED_KEYRING(keyring);
    ASSERT_TRUE(cloud_secret_store("acc-1", "  first secret  "));
    EXPECT_EQ(cloud_secret_load("acc-1"), "  first secret  ");
    EXPECT_EQ(keyring.lookup("Reelwarden cloud", "acc-1"), "  first secret  ");
    ASSERT_TRUE(cloud_secret_store("acc-1", "second"));
    EXPECT_EQ(cloud_secret_load("acc-1"), "second");
    EXPECT_EQ(keyring.lookup("Reelwarden cloud", "acc-1"), "second");
}

TEST(CloudSecrets, MovesASecretOfTheEarlierServiceName) {
    NEED_KEYRING(keyring);
    ASSERT_TRUE(keyring.store("Tallyport cloud", "acc-2", "old-secret"));
    EXPECT_EQ(cloud_secret_load("acc-2"), "old-secret");
    EXPECT_EQ(keyring.lookup("Reelwarden cloud", "acc-2"), "old-secret");
    EXPECT_EQ(keyring.lookup("Tallyport cloud", "acc-2"), std::nullopt);
    EXPECT_EQ(cloud_secret_load("acc-2"), "old-secret");
}

TEST(CloudSecrets, PrefersTheCurrentNameAndLeavesTheEarlierEntry) {
    NEED_KEYRING(keyring);
    ASSERT_TRUE(keyring.store("Tallyport cloud", "acc-3", "old"));
    ASSERT_TRUE(keyring.store("Reelwarden cloud", "acc-3", "new"));
    EXPECT_EQ(cloud_secret_load("acc-3"), "new");
    EXPECT_EQ(keyring.lookup("Tallyport cloud", "acc-3"), "old");
}

TEST(CloudSecrets, MissingEverywhereAsksForTheKey) {
    NEED_KEYRING(keyring);
    ASSERT_TRUE(cloud_secret_store("someone-else", "x"));
    EXPECT_EQ(cloud_secret_load("acc-4"), std::unexpected(std::string("No key saved: Edit… to enter it")));
}

// A locked keyring whose unlock nobody answers gives libsecret's empty answer, as for a missing entry: the
// key is there, so the text says the keyring is locked, under either service name.
TEST(CloudSecrets, ALockedKeyringIsReportedAsLockedNotAsAMissingKey) {
    NEED_KEYRING(keyring);
    ASSERT_TRUE(cloud_secret_store("acc-6", "secret"));
    ASSERT_TRUE(keyring.store("Tallyport cloud", "acc-7", "old-secret"));
    ASSERT_NE(testing::capture_output("dbus-send --session --print-reply --dest=org.freedesktop.secrets "
                                      "/org/freedesktop/secrets org.freedesktop.Secret.Service.Lock "
                                      "array:objpath:/org/freedesktop/secrets/collection/login 2>&1")
                  .find("collection/login"),
              std::string::npos);
    const std::unexpected<std::string> locked(std::string("The system keyring is locked: unlock it to read the key"));
    EXPECT_EQ(cloud_secret_load("acc-6"), locked);
    EXPECT_EQ(cloud_secret_load("acc-7"), locked);
    EXPECT_EQ(cloud_secret_load("acc-8"), std::unexpected(std::string("No key saved: Edit… to enter it")));
}

TEST(CloudSecrets, WithoutAKeyringFailsClearlyAndWritesNoFile) {
    testing::TempDir home;
    testing::EnvGuard bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home / "no-bus").string());
    testing::EnvGuard display("DISPLAY", std::nullopt);
    testing::EnvGuard home_guard("HOME", home.path().string());
    testing::EnvGuard data("XDG_DATA_HOME", (home / "data").string());
    const auto stored = cloud_secret_store("acc-5", "secret");
    ASSERT_FALSE(stored);
    EXPECT_TRUE(stored.error().starts_with("cannot store the key (")) << stored.error();
    const auto loaded = cloud_secret_load("acc-5");
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(loaded.error().starts_with("The system keyring refused the key (")) << loaded.error();
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

}  // namespace
}  // namespace reelwarden::cloud
