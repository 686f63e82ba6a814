#include "platform/file_ops.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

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

// A file set aside goes to "<file>.bak", or the first free ".bak.N", never over an earlier backup, nor over a
// link or a folder under that name; so does a copy of one that cannot be moved. Other suffixes count alike
// from their own first number.
TEST(FileOps, MovingToABackupNameNeverReplacesAnything) {
    struct Case {
        const char* why;
        std::vector<std::string> taken;  // names beside the file, before the move
        std::string backup;
        BackupNames names{};
    };
    const Case cases[] = {
        {"none taken", {}, "q.json.bak"},
        {"an earlier backup", {"q.json.bak"}, "q.json.bak.2"},
        {"two earlier backups and a gap", {"q.json.bak", "q.json.bak.2", "q.json.bak.4"}, "q.json.bak.3"},
        {"a dangling link", {"link:q.json.bak"}, "q.json.bak.2"},
        {"a folder", {"folder:q.json.bak"}, "q.json.bak.2"},
        {"another suffix", {}, "q.json.damaged", {".damaged", 1}},
        {"another suffix taken", {"q.json.damaged", "q.json.bak.2"}, "q.json.damaged.1", {".damaged", 1}},
    };
    for (const bool copied : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (copied ? ", copied" : ", moved"));
            TempDir dir;
            write_file(dir / "q.json", "unreadable");
            for (const std::string& taken : c.taken) {
                if (taken.starts_with("link:"))
                    std::filesystem::create_symlink(dir / "nowhere", dir / taken.substr(5));
                else if (taken.starts_with("folder:"))
                    std::filesystem::create_directory(dir / taken.substr(7));
                else
                    write_file(dir / taken, "earlier " + taken);
            }
            const auto backup = copied ? write_to_backup_name(dir / "q.json", "a copy", c.names)
                                       : move_to_backup_name(dir / "q.json", c.names);
            ASSERT_TRUE(backup) << backup.error();
            EXPECT_EQ(*backup, dir / c.backup);
            EXPECT_EQ(read_file(dir / c.backup), copied ? "a copy" : "unreadable");
            EXPECT_EQ(std::filesystem::exists(dir / "q.json"), copied);
            for (const std::string& taken : c.taken) {
                if (!taken.contains(':')) {
                    EXPECT_EQ(read_file(dir / taken), "earlier " + taken);
                }
            }
            for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
                EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        }
    }
    TempDir dir;
    const auto missing = move_to_backup_name(dir / "gone.json");
    EXPECT_FALSE(missing) << "a file that is not there is not moved";
}

// A search for a free name ends after " (1000)", saying so, where a drive shows a file under every name it is
// asked for (as one that shortens long names to the one it holds does): the log is not written, no temporary
// stays, and a file to be renamed stays where it was.
TEST(FileOps, ASearchForAFreeNameEndsWithItsReason) {
    TempDir dir;
    write_file(dir / "log.csv", "earlier");
    for (int n = 2; n <= 1000; ++n) write_file(dir / fmt::format("log ({}).csv", n), "earlier");
    const auto written = write_new_file_under_free_name(dir / "log.csv", "new");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "no name from log.csv to log (1000).csv is free");
    write_file(dir / "left.tmp", "whole");
    const auto renamed = rename_to_free_name(dir / "left.tmp", dir / "log.csv");
    ASSERT_FALSE(renamed);
    EXPECT_EQ(renamed.error(), written.error());
    EXPECT_EQ(read_file(dir / "left.tmp"), "whole");
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        ++files;
        if (entry.path() != dir / "left.tmp") {
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        }
    }
    EXPECT_EQ(files, 1000u + 1);  // the taken names and the file left
    EXPECT_FALSE(fs::exists(dir / "log (1001).csv"));
}
