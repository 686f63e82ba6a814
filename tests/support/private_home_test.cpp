// A test program's home is its own: an empty folder made for the run, with the per-user folders inside it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace reelwarden::testing {
namespace {

namespace fs = std::filesystem;

TEST(PrivateHome, TheProgramRunsInAHomeMadeForItWithThePerUserFoldersInside) {
    // HOME here is what this test checks: the set-up must have replaced the machine's own with a folder of its own.
    const char* home_text = getenv("HOME");
    ASSERT_NE(home_text, nullptr);
    const fs::path home = home_text;
    EXPECT_EQ(home.parent_path(), fs::temp_directory_path());
    EXPECT_TRUE(home.filename().string().starts_with("reelwarden-home-")) << home;
    EXPECT_TRUE(fs::is_directory(home)) << home;
    for (const auto& [name, folder] : {std::pair{"XDG_CONFIG_HOME", ".config"},
                                       {"XDG_DATA_HOME", ".local/share"},
                                       {"XDG_CACHE_HOME", ".cache"},
                                       {"XDG_STATE_HOME", ".local/state"}}) {
        const char* value = getenv(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(fs::path(value), home / folder) << name;
    }
}

}  // namespace
}  // namespace reelwarden::testing
