#include "cloud/secrets.h"

#include <gtest/gtest.h>

#include "platform/credentials.h"
#include "support/keyring_session.h"

namespace reelwarden::cloud {
namespace {

using testing::KeyringSession;

// Every case shares the program's one keyring session (see KeyringSession::shared) and begins with no
// entries for the account ids it uses, which are its own: the cases pass in any order and any number of
// times, in one process or each in its own.
#define NEED_KEYRING(session, ...)                                                                         \
    if (!KeyringSession::available()) GTEST_SKIP() << "dbus-daemon, gnome-keyring or secret-tool missing"; \
    const KeyringSession& session = KeyringSession::shared();                                              \
    if (!session.ready()) GTEST_SKIP() << "gnome-keyring-daemon did not come up on the test bus";          \
    forget_entries({__VA_ARGS__})

void forget_entries(std::initializer_list<std::string_view> ids) {
    for (const std::string_view id : ids)
        for (const std::string_view service : {cloud_secret_service, earlier_cloud_secret_service})
            (void)platform::delete_credential(service, id);
}

TEST(CloudSecrets, StoresUnchangedAndReplaces) {
    NEED_KEYRING(keyring, "acc-1");
    ASSERT_TRUE(cloud_secret_store("acc-1", "  first secret  "));
    EXPECT_EQ(cloud_secret_load("acc-1"), "  first secret  ");
    EXPECT_EQ(keyring.lookup("Reelwarden cloud", "acc-1"), "  first secret  ");
    ASSERT_TRUE(cloud_secret_store("acc-1", "second"));
    EXPECT_EQ(cloud_secret_load("acc-1"), "second");
    EXPECT_EQ(keyring.lookup("Reelwarden cloud", "acc-1"), "second");
}

TEST(CloudSecrets, MovesASecretOfTheEarlierServiceName) {
    NEED_KEYRING(keyring, "acc-2");
    ASSERT_TRUE(keyring.store("Tallyport cloud", "acc-2", "old-secret"));
    EXPECT_EQ(cloud_secret_load("acc-2"), "old-secret");
    EXPECT_EQ(keyring.lookup("Reelwarden cloud", "acc-2"), "old-secret");
    EXPECT_EQ(keyring.lookup("Tallyport cloud", "acc-2"), std::nullopt);
    EXPECT_EQ(cloud_secret_load("acc-2"), "old-secret");
}

TEST(CloudSecrets, PrefersTheCurrentNameAndLeavesTheEarlierEntry) {
    NEED_KEYRING(keyring, "acc-3");
    ASSERT_TRUE(keyring.store("Tallyport cloud", "acc-3", "old"));
    ASSERT_TRUE(keyring.store("Reelwarden cloud", "acc-3", "new"));
    EXPECT_EQ(cloud_secret_load("acc-3"), "new");
    EXPECT_EQ(keyring.lookup("Tallyport cloud", "acc-3"), "old");
}

TEST(CloudSecrets, MissingEverywhereAsksForTheKey) {
    NEED_KEYRING(keyring, "acc-4", "someone-else");
    ASSERT_TRUE(cloud_secret_store("someone-else", "x"));
    EXPECT_EQ(cloud_secret_load("acc-4"), std::unexpected(std::string("No key saved: Edit… to enter it")));
}

// A locked keyring whose unlock nobody answers gives libsecret's empty answer, as for a missing entry: the
// key is there, so the text says the keyring is locked, under either service name.
TEST(CloudSecrets, ALockedKeyringIsReportedAsLockedNotAsAMissingKey) {
    NEED_KEYRING(keyring, "acc-6", "acc-7", "acc-8");
    ASSERT_TRUE(cloud_secret_store("acc-6", "secret"));
    ASSERT_TRUE(keyring.store("Tallyport cloud", "acc-7", "old-secret"));
    // Unlocked again whatever happens below, for the cases that follow.
    const std::unique_ptr<const KeyringSession, void (*)(const KeyringSession*)> unlock_again(
        &keyring, [](const KeyringSession* locked) { EXPECT_TRUE(locked->unlock()) << "the keyring stays locked"; });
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

}  // namespace
}  // namespace reelwarden::cloud
