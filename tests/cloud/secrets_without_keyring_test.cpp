// A session without a keyring. A program of its own: once libsecret has reached a keyring it keeps that
// connection for the rest of the process, so this case cannot follow the cases that have one.
#include "cloud/secrets.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace reelwarden::cloud {
namespace {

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
