#include "platform/file_ops.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

using namespace reelwarden::platform;
using reelwarden::testing::read_file;
using reelwarden::testing::TempDir;
using reelwarden::testing::write_file;
namespace fs = std::filesystem;

TEST(FileOps, NewFileNeverReplacesOne) {
    TempDir dir;
    ASSERT_TRUE(write_new_file_durably(dir / "a.mhl", "first"));
    const auto second = write_new_file_durably(dir / "a.mhl", "second");
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), os_error_text(EEXIST));
    EXPECT_EQ(read_file(dir / "a.mhl"), "first");
}

// "notes.tmp" is what a temporary named by swapping the extension would take, and someone else's file.
TEST(FileOps, ReplaceGoesThroughTheFullNamePlusTmp) {
    TempDir dir;
    write_file(dir / "notes.tmp", "belongs to someone else");
    ASSERT_TRUE(replace_file_durably(dir / "notes.txt", "new"));
    EXPECT_EQ(read_file(dir / "notes.txt"), "new");
    EXPECT_EQ(read_file(dir / "notes.tmp"), "belongs to someone else");
    EXPECT_FALSE(fs::exists(dir / "notes.txt.tmp"));
    ASSERT_TRUE(replace_file_durably(dir / "notes.txt", "newer"));
    EXPECT_EQ(read_file(dir / "notes.txt"), "newer");
    // A folder in the temporary's place shows the name it takes: that replace cannot happen.
    fs::create_directory(dir / "notes.txt.tmp");
    EXPECT_FALSE(replace_file_durably(dir / "notes.txt", "newest"));
    EXPECT_EQ(read_file(dir / "notes.txt"), "newer");
}

TEST(FileOps, ErrorsCarryTheSystemsText) {
    TempDir dir;
    const auto missing_folder = replace_file_durably(dir / "no/such/folder/x", "x");
    ASSERT_FALSE(missing_folder);
    EXPECT_EQ(missing_folder.error(), os_error_text(ENOENT));
    EXPECT_EQ(os_error_text(ENOENT), "No such file or directory (os error 2)");
}

// A link named like the temporary (planted, or left by anyone) must never carry the new bytes elsewhere: the
// replace fails, the link and what it points at stay as they were.
TEST(FileOps, ReplaceNeverWritesThroughALinkNamedLikeItsTemporary) {
    struct Case {
        const char* name;
        bool target_exists;
    };
    for (const Case& c : {Case{"a link to a file", true}, Case{"a dangling link", false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir / "export.csv", "old export");
        if (c.target_exists) write_file(dir / "victim", "precious");
        fs::create_symlink(dir / "victim", dir / "export.csv.tmp");

        const auto replaced = replace_file_durably(dir / "export.csv", "new export");
        ASSERT_FALSE(replaced);
        EXPECT_EQ(replaced.error(), os_error_text(EEXIST));
        EXPECT_EQ(read_file(dir / "export.csv"), "old export");
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "export.csv.tmp")));
        if (c.target_exists)
            EXPECT_EQ(read_file(dir / "victim"), "precious");
        else
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "victim")));
    }
}

TEST(FileOps, ReplaceClearsAStaleTemporaryFirst) {
    TempDir dir;
    write_file(dir / "settings.json.tmp", "a longer temporary an interrupted save left behind");
    ASSERT_TRUE(replace_file_durably(dir / "settings.json", "{}"));
    EXPECT_EQ(read_file(dir / "settings.json"), "{}");
    EXPECT_FALSE(fs::exists(dir / "settings.json.tmp"));
}
