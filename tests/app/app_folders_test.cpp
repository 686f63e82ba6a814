/*
 * Checks where the program keeps its config, data and cache, and how folders left under the
 * earlier product name are moved to the current one at start-up. Each test builds a throwaway
 * home, lays out earlier and current folders, runs the migration and inspects both the messages
 * and the disk. Moving comes first; then the stored settings are loaded from their new place and
 * paths into moved folders are rewritten. The environment is shared by the whole process, so the
 * fake home must outlive every folder lookup in a test.
 */
#include "app/app_folders.h"

#include <gtest/gtest.h>

#include "settings/settings.h"
#include "support/test_support.h"

using namespace reelwarden;
using namespace reelwarden::app;
using reelwarden::testing::EnvGuard;
using reelwarden::testing::TempDir;
using reelwarden::testing::write_file;
namespace fs = std::filesystem;

namespace {

// Member order matters: home_var reads the path of home, so home has to be constructed first. The
// other variables are cleared so that the developer's own settings can't redirect a test into real
// folders.
struct FakeHome {
    TempDir home;
    EnvGuard home_var{"HOME", home.path().string()};
    EnvGuard config_var{"XDG_CONFIG_HOME", std::nullopt};
    EnvGuard data_var{"XDG_DATA_HOME", std::nullopt};
    EnvGuard cache_var{"XDG_CACHE_HOME", std::nullopt};
    EnvGuard override_var{"REELWARDEN_CONFIG_DIR", std::nullopt};
    // Looked up afresh on each call, so a variable changed later in a test takes effect.
    AppFolders earlier() const { return *app_folders(earlier_product_name); }
    AppFolders current() const { return *app_folders(product_name); }
};

}  // namespace

TEST(AppFolders, FollowTheXdgBaseFolders) {
    FakeHome fake;
    const fs::path h = fake.home.path();
    EXPECT_EQ(fake.current(), (AppFolders{h / ".config/Reelwarden/config", h / ".local/share/Reelwarden/data",
                                          h / ".cache/Reelwarden/cache"}));
    // These guards come after the fake home, so they override what it set up.
    EnvGuard xdg("XDG_CACHE_HOME", "/var/tmp/c");
    // The XDG rules accept only absolute paths, so this value is ignored and the folder falls back
    // to ".config" in the home.
    EnvGuard relative("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(fake.current().cache, fs::path("/var/tmp/c/Reelwarden/cache"));
    EXPECT_EQ(fake.current().config, h / ".config/Reelwarden/config");
    EXPECT_EQ(settings_file_path(), h / ".config/Reelwarden/config/settings.json");
}

TEST(AppFolders, OverrideMovesTheSettingsAndTurnsMigrationOff) {
    FakeHome fake;
    // Something that could be moved has to exist, or the empty message list below would prove
    // nothing.
    fs::create_directories(fake.earlier().data);
    {
        // An empty variable counts as unset. The block ends this guard before the real override is
        // set.
        EnvGuard empty("REELWARDEN_CONFIG_DIR", "");
        EXPECT_EQ(config_override(), std::nullopt);
    }
    EnvGuard set("REELWARDEN_CONFIG_DIR", (fake.home / "cfg").string());
    // The override is the settings folder itself: no product or "config" folder is added below it.
    EXPECT_EQ(settings_file_path(), fake.home / "cfg/settings.json");
    EXPECT_TRUE(migrate_earlier_folders().messages.empty());
    EXPECT_TRUE(fs::exists(fake.earlier().data));
}

TEST(AppFolders, MovesAllThreeAndRemovesEmptiedParents) {
    FakeHome fake;
    const AppFolders earlier = fake.earlier(), current = fake.current();
    write_file(earlier.config / "settings.json", "{}");
    write_file(earlier.data / "logs/reelwarden.log", "x");
    // An empty folder is moved and reported like a full one.
    fs::create_directories(earlier.cache);
    const Migration result = migrate_earlier_folders();
    // Asserted because the next lines index the messages, which come in the order config, data,
    // cache.
    ASSERT_EQ(result.messages.size(), 3u);
    EXPECT_EQ(result.messages[0], "moved " + earlier.config.string() + " to " + current.config.string());
    EXPECT_EQ(result.messages[1], "moved " + earlier.data.string() + " to " + current.data.string());
    EXPECT_EQ(result.messages[2], "moved " + earlier.cache.string() + " to " + current.cache.string());
    EXPECT_TRUE(fs::exists(current.config / "settings.json"));
    EXPECT_TRUE(fs::exists(current.data / "logs/reelwarden.log"));
    EXPECT_FALSE(fs::exists(earlier.config.parent_path()));  // the config and data parent
    EXPECT_FALSE(fs::exists(earlier.cache.parent_path()));
    // The moved list is what the later rewriting of stored paths works from.
    EXPECT_EQ(result.moved.size(), 3u);
}

TEST(AppFolders, NeverMergesIntoAnExistingFolder) {
    FakeHome fake;
    const AppFolders earlier = fake.earlier(), current = fake.current();
    // Both sides get a settings file with different content, so a merge or an overwrite in either
    // direction would show.
    write_file(earlier.config / "settings.json", "old");
    write_file(current.config / "settings.json", "new");
    const Migration result = migrate_earlier_folders();
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(reelwarden::testing::read_file(current.config / "settings.json"), "new");
    EXPECT_TRUE(fs::exists(earlier.config / "settings.json"));
    EXPECT_TRUE(fs::exists(earlier.config.parent_path()));  // not empty, so kept
}

TEST(AppFolders, OnlyTheDataFolder) {
    FakeHome fake;
    // With only one of the three present, the absent folders are passed over without a message.
    fs::create_directories(fake.earlier().data);
    const Migration result = migrate_earlier_folders();
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_TRUE(result.messages[0].starts_with("moved "));
}

TEST(AppFolders, ReportsAMoveThatCannotHappen) {
    FakeHome fake;
    const AppFolders earlier = fake.earlier(), current = fake.current();
    fs::create_directories(earlier.config);
    // A regular file now sits where the target's parent folder is needed, so the move fails
    // whichever user runs the test.
    write_file(current.config.parent_path(), "a file where the parent folder should be");
    const Migration result = migrate_earlier_folders();
    ASSERT_EQ(result.messages.size(), 1u);
    // Only the start is compared, since the reason after the colon is the system's wording.
    EXPECT_TRUE(result.messages[0].starts_with("cannot move " + earlier.config.string() + " to " +
                                               current.config.string() + ": "))
        << result.messages[0];
    EXPECT_TRUE(fs::exists(earlier.config));
    // A failed move must not be listed, or stored paths would be rewritten to a folder that isn't
    // there.
    EXPECT_TRUE(result.moved.empty());
}

TEST(AppFolders, EarlierFileIsNotAFolder) {
    FakeHome fake;
    // A file in the place of the cache folder is neither moved nor reported as a failure.
    write_file(fake.earlier().cache, "not a folder");
    EXPECT_TRUE(migrate_earlier_folders().messages.empty());
}

// Only an emptied folder named like the earlier product goes; a file or a link of that name is the user's.
TEST(AppFolders, NeverRemovesAFileOrLinkNamedLikeTheEarlierProduct) {
    struct Case {
        const char* name;
        bool link;
    };
    for (const Case& c : {Case{"a file", false}, Case{"a link to an empty folder", true}}) {
        SCOPED_TRACE(c.name);
        // A fresh home for each case, so the second doesn't meet the files of the first.
        FakeHome fake;
        const fs::path config_parent = fake.earlier().config.parent_path();
        const fs::path cache_parent = fake.earlier().cache.parent_path();
        if (c.link) {
            fs::create_directories(fake.home / "empty");
            // create_symlink makes no parent folders, so the one that will hold the link has to
            // exist first.
            fs::create_directories(config_parent.parent_path());
            // The target is empty on purpose: a check that followed the link would take it for an
            // emptied folder.
            fs::create_symlink(fake.home / "empty", config_parent);
        } else {
            write_file(config_parent, "notes");
        }
        write_file(cache_parent, "notes");
        EXPECT_TRUE(migrate_earlier_folders().messages.empty());
        // symlink_status looks at the link itself; status would follow it and report a directory.
        EXPECT_EQ(fs::symlink_status(config_parent).type(), c.link ? fs::file_type::symlink : fs::file_type::regular);
        EXPECT_EQ(reelwarden::testing::read_file(cache_parent), "notes");
    }
}

TEST(AppFolders, RebasesPathsUnderMovedFolders) {
    // Old and new location of each moved folder, as the migration returns them.
    const std::vector<MovedFolder> moved{{"/h/old/config", "/h/new/config"}, {"/h/old/cache", "/h/new/cache"}};
    // The part below the moved folder is kept: "thumbs" is appended to the new cache folder. No
    // result means that the path isn't affected.
    EXPECT_EQ(rebase_path("/h/old/cache/thumbs", moved), fs::path("/h/new/cache/thumbs"));
    EXPECT_EQ(rebase_path("/h/old/config", moved), fs::path("/h/new/config"));
    EXPECT_EQ(rebase_path("/h/old/cachet/x", moved), std::nullopt);  // components, not text
    EXPECT_EQ(rebase_path("/elsewhere/x.icc", moved), std::nullopt);
}

TEST(AppFolders, StoredPathsFollowTheMovedFolders) {
    FakeHome fake;
    const AppFolders earlier = fake.earlier(), current = fake.current();
    settings::Settings stored;
    // The profile file is never created, so rewriting must go by the path alone and not ask
    // whether it exists.
    stored.color.default_profile_path = settings::StoredPath(earlier.config / "profiles/wide.icc");
    stored.cache.location = settings::StoredPath(earlier.cache / "custom");
    stored.favorites = {settings::StoredPath(earlier.cache / "custom")};  // only the two settings move
    ASSERT_TRUE(stored.save(earlier.config / "settings.json"));
    fs::create_directories(earlier.cache / "custom");
    const Migration result = migrate_earlier_folders();
    // One message each for config and cache; a settings update that succeeds adds none.
    EXPECT_EQ(result.messages.size(), 2u);
    const settings::Settings moved = settings::Settings::load(current.config / "settings.json");
    EXPECT_EQ(moved.color.default_profile_path, settings::StoredPath(current.config / "profiles/wide.icc"));
    EXPECT_EQ(moved.cache.location, settings::StoredPath(current.cache / "custom"));
    EXPECT_EQ(moved.favorites, stored.favorites);
}

TEST(AppFolders, PathsOutsideTheMovedFoldersLeaveTheFileAlone) {
    FakeHome fake;
    const AppFolders earlier = fake.earlier(), current = fake.current();
    settings::Settings stored;
    stored.cache.location = settings::StoredPath("/srv/cache");
    ASSERT_TRUE(stored.save(earlier.config / "settings.json"));
    // The extra line break makes the file differ from what a save writes, so even a rewrite with
    // the same values would be noticed.
    const std::string bytes = reelwarden::testing::read_file(earlier.config / "settings.json") + "\n";
    write_file(earlier.config / "settings.json", bytes);
    migrate_earlier_folders();
    EXPECT_EQ(reelwarden::testing::read_file(current.config / "settings.json"), bytes);
}

TEST(AppFolders, SettingsThatCannotBeUpdatedAreReported) {
    FakeHome fake;
    const AppFolders earlier = fake.earlier(), current = fake.current();
    settings::Settings stored;
    // The location lies inside the config folder that is about to move, which forces an update of
    // the settings.
    stored.cache.location = settings::StoredPath(earlier.config / "cache");
    ASSERT_TRUE(stored.save(earlier.config / "settings.json"));
    // This folder travels along with the config folder and then blocks the temporary file of the
    // save at the new place.
    write_file(earlier.config / "settings.json.tmp/occupied", "a folder where the save writes");
    const Migration result = migrate_earlier_folders();
    // The move itself succeeded and comes first; the failed update is the second message.
    ASSERT_EQ(result.messages.size(), 2u);
    const std::string file = (current.config / "settings.json").string();
    EXPECT_TRUE(result.messages[1].starts_with("cannot update " + file + ": ")) << result.messages[1];
    EXPECT_EQ(settings::Settings::load(current.config / "settings.json"), stored);  // the old paths, but nothing lost
}

TEST(AppFolders, CorruptMovedSettingsAreSetAsideAndNotRewritten) {
    FakeHome fake;
    const AppFolders earlier = fake.earlier(), current = fake.current();
    // Well-formed JSON with a number where a path belongs, so reading it as settings fails
    // although parsing works.
    write_file(earlier.config / "settings.json", "{\"cache\": {\"location\": 5}}");
    const Migration result = migrate_earlier_folders();
    // Only the move is reported; the unreadable file is renamed with its bytes kept, and no
    // defaults are written in its place.
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_FALSE(fs::exists(current.config / "settings.json"));
    EXPECT_EQ(reelwarden::testing::read_file(current.config / "settings.json.bak"), "{\"cache\": {\"location\": 5}}");
}
