// settings.json on disk: what load gives and leaves behind, and what save writes.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mount.h>
#include <sys/stat.h>
#endif

#include <functional>

#include "base/logging.h"
#include "settings/import.h"
#include "settings/settings.h"
#include "support/log_capture.h"
#include "support/test_support.h"
#ifndef _WIN32
#include "support/read_only_bind.h"
#include "support/unprivileged_files.h"
#endif

using namespace reelwarden;
using namespace reelwarden::settings;
using reelwarden::testing::read_file;
using reelwarden::testing::running_as_root;
using reelwarden::testing::TempDir;
using reelwarden::testing::write_file;
namespace fs = std::filesystem;

namespace {

// Sends this test's records to a log file it can read back.
class CapturedLog {
public:
    CapturedLog() {
        base::logging::install({.filter = "info", .style = base::logging::Style::Never, .logs_folder = dir_ / "logs"});
    }
    std::string text() const { return read_file(dir_ / "logs/reelwarden.log"); }

private:
    TempDir dir_;
};

#ifdef _WIN32
// The file held open by another program, sharing only `share` with others (none: not even reads).
class HeldOpen {
public:
    HeldOpen(const fs::path& file, DWORD share)
        : handle_(CreateFileW(file.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~HeldOpen() {
        if (held()) CloseHandle(handle_);
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};
#else
// Detaches a mount this test made when the test ends, also when it fails. A private mount namespace
// would hold copies of other tests' mounts and keep them busy, so the mount is made in the shared one.
class MountGuard {
public:
    explicit MountGuard(fs::path target) : target_(std::move(target)) {}
    ~MountGuard() { umount2(target_.c_str(), MNT_DETACH); }
    MountGuard(const MountGuard&) = delete;
    MountGuard& operator=(const MountGuard&) = delete;

private:
    fs::path target_;
};
#endif

Settings changed_settings() {
    Settings s;
    s.ingest.project = "Feature";
    s.favorites = {"/media/a"};
    return s;
}

}  // namespace

TEST(SettingsFile, MissingFileGivesDefaultsAndSaveCreatesTheFolders) {
    TempDir dir;
    const fs::path file = dir / "deep/config/settings.json";
    EXPECT_EQ(Settings::load(file), Settings{});
    EXPECT_FALSE(fs::exists(dir / "deep"));
    ASSERT_TRUE(changed_settings().save(file));
    EXPECT_EQ(Settings::load(file), changed_settings());
    EXPECT_FALSE(fs::exists(dir / "deep/config/settings.json.tmp"));
    EXPECT_EQ(read_file(file), changed_settings().to_json().value());
}

TEST(SettingsFile, EmptyObjectAndTrailingWhiteSpaceAreNotCorrupt) {
    TempDir dir;
    for (const char* text : {"{}", "{}\n   \r\n\t"}) {
        write_file(dir / "settings.json", text);
        EXPECT_EQ(Settings::load(dir / "settings.json"), Settings{});
        EXPECT_EQ(read_file(dir / "settings.json"), text);
        EXPECT_FALSE(fs::exists(dir / "settings.json.bak"));
    }
}

TEST(SettingsFile, CorruptFileIsKeptAsBackupAndDefaultsAreUsed) {
    CapturedLog log;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"second value", "{} {}"},
        {"stray text", "{\"ingest\": {}} x"},
        {"wrong type", "{\"ingest\": {\"project\": null}}"},
        {"unknown variant", "{\"preferences\": {\"appearance\": \"dark\"}}"},
        {"repeated key", "{\"cache\": {}, \"cache\": {}}"},
        {"byte-order mark", "\xEF\xBB\xBF{}"},
        {"empty", ""},
        {"invalid UTF-8", "{\"ingest\": {\"project\": \"caf\xE9\"}}"},
        {"invalid UTF-8 outside strings", "{}\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "settings.json";
        write_file(file, c.bytes);
        EXPECT_EQ(Settings::load(file), Settings{});
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(read_file(dir / "settings.json.bak"), c.bytes);
        ASSERT_TRUE(Settings{}.save(file));  // the exit save then writes the defaults
        EXPECT_EQ(read_file(file), Settings{}.to_json().value());
        EXPECT_EQ(read_file(dir / "settings.json.bak"), c.bytes);
    }
    EXPECT_NE(log.text().find("WARN  reelwarden::settings] corrupt settings "), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("; moved to "), std::string::npos);
}

TEST(SettingsFile, OlderKeysAreFoldedOnLoadAndNotWrittenAgain) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    write_file(file, R"({"ingest": {"verification": "SourceAndDestination", "verify": false,
                                     "structure": "KeepCameraFolders", "folder_template": ""}})");
    const Settings loaded = Settings::load(file);
    EXPECT_EQ(loaded.ingest.verification, Verification::Transfer);
    EXPECT_EQ(loaded.ingest.templates.photos.folder, "");
    EXPECT_EQ(loaded.ingest.templates.photos.structure, FolderStructure::KeepCameraFolders);
    EXPECT_EQ(loaded.ingest.templates.video, MediaTemplates{}.video);
    EXPECT_FALSE(loaded.ingest.verify || loaded.ingest.structure || loaded.ingest.folder_template);
    ASSERT_TRUE(loaded.save(file));
    const std::string text = read_file(file);
    EXPECT_EQ(text.find("\"verify\""), std::string::npos);
    EXPECT_EQ(text.find("\"folder_template\""), std::string::npos);
    EXPECT_NE(text.find("\"verification\": \"Transfer\""), std::string::npos);
}

// A load that falls back to the defaults for a file that is there says why, and where the file went or
// that it stays: the main window tells the user so.
TEST(SettingsFile, ALoadOnTheDefaultsSaysWhyAndWhereTheFileIs) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> arrange;
        bool reset;
        const char* kept_as;  // none: left where it is
    };
    const std::vector<Case> cases{
        {"missing", [](const fs::path&) {}, false, nullptr},
        {"fine", [](const fs::path& file) { write_file(file, "{\"ingest\": {\"project\": \"Day 3\"}}"); }, false,
         nullptr},
        {"corrupt", [](const fs::path& file) { write_file(file, "{\"cache\": }"); }, true, "settings.json.bak"},
        {"not UTF-8", [](const fs::path& file) { write_file(file, "{}\xFF"); }, true, "settings.json.bak"},
        {"a folder in its place", [](const fs::path& file) { write_file(file / "keep.txt", "x"); }, true, nullptr},
        {"corrupt, a folder in the backup's place",
         [](const fs::path& file) {
             write_file(file, "{broken");
             write_file(fs::path(file.string() + ".bak") / "occupied", "x");
         },
         true, "settings.json.bak.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "settings.json";
        c.arrange(file);
        const LoadedSettings loaded = Settings::load_with_reset(file);
        ASSERT_EQ(loaded.reset.has_value(), c.reset);
        if (!c.reset) continue;
        EXPECT_EQ(loaded.settings, Settings{});
        EXPECT_EQ(loaded.reset->file, file);
        EXPECT_FALSE(loaded.reset->reason.empty());
        const std::string notice = reset_notice(*loaded.reset);
        const std::string opening = "The settings could not be read (" + loaded.reset->reason + ")";
        EXPECT_TRUE(notice.starts_with(opening)) << notice;
        if (c.kept_as) {
            EXPECT_EQ(loaded.reset->kept_as, dir / c.kept_as);
            EXPECT_TRUE(notice.ends_with(" and were reset to the defaults. The old file was kept as " +
                                         (dir / c.kept_as).string() + "."))
                << notice;
        } else {
            EXPECT_EQ(loaded.reset->kept_as, std::nullopt);
            EXPECT_TRUE(notice.ends_with(". This run uses the defaults and leaves " + file.string() + " as it is."))
                << notice;
        }
    }
}

// A file far larger than any settings file (a copy gone wrong) was read whole at every start: it is set
// aside unread now, as a corrupt one is.
TEST(SettingsFile, AFileLargerThanAnySettingsFileIsSetAsideUnread) {
    const std::string stored = "{\"ingest\": {\"project\": \"Day 3\"}}";
    for (const std::size_t size : {largest_settings_file, largest_settings_file + 1, std::size_t{3} << 30}) {
        SCOPED_TRACE(size);
        TempDir dir;
        const fs::path file = dir / "settings.json";
        write_file(file, stored);
        // Blanks after the value keep it a settings file; beyond the limit the rest is sparse.
        if (size <= largest_settings_file)
            write_file(file, stored + std::string(size - stored.size(), ' '));
        else
            reelwarden::testing::set_size(file, size);
        const LoadedSettings loaded = Settings::load_with_reset(file);
        if (size <= largest_settings_file) {
            EXPECT_FALSE(loaded.reset);
            EXPECT_EQ(loaded.settings.ingest.project, "Day 3");
            continue;
        }
        ASSERT_TRUE(loaded.reset);
        EXPECT_EQ(loaded.settings, Settings{});
        EXPECT_EQ(loaded.reset->reason, too_large_for_settings_text());
        EXPECT_EQ(reset_notice(*loaded.reset),
                  "The settings could not be read (it is larger than any settings file can be (over 16 MiB)) and "
                  "were reset to the defaults. The old file was kept as " +
                      (dir / "settings.json.bak").string() + ".");
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(fs::file_size(dir / "settings.json.bak"), size);
        ASSERT_TRUE(Settings{}.save(file));  // the exit save then writes the defaults
        EXPECT_EQ(read_file(file), Settings{}.to_json().value());
    }
}

TEST(SettingsFile, FolderInPlaceOfTheFileIsNeverSavedOver) {
    CapturedLog log;
    TempDir dir;
    const fs::path file = dir / "settings.json";
    write_file(file / "keep.txt", "the user's");
    EXPECT_EQ(Settings::load(file), Settings{});
    const auto saved = changed_settings().save(file);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "the file could not be read at start-up and is kept as it is");
    EXPECT_EQ(read_file(file / "keep.txt"), "the user's");
    EXPECT_FALSE(fs::exists(dir / "settings.json.bak"));
    EXPECT_NE(log.text().find("WARN  reelwarden::settings] cannot read " + file.string() + ": "), std::string::npos)
        << log.text();
    EXPECT_NE(log.text().find("; using defaults"), std::string::npos);
    EXPECT_NE(log.text().find("settings will not be saved to " + file.string() + " during this run"),
              std::string::npos);
    // Another path is saved as usual.
    EXPECT_TRUE(changed_settings().save(dir / "other.json"));
}

// A failed save is logged at error as its caller words it, under the caller's target; no settings path,
// no save and no word.
TEST(SettingsFile, AFailedSaveIsLoggedAsItsCallerWordsIt) {
    TempDir dir;
    write_file(dir / "not-a-folder", "");
    const fs::path file = dir / "not-a-folder/settings.json";
    const std::string error = changed_settings().save(file).error();
    struct Case {
        SaveFailureLog log;
        std::string line;
    };
    const std::vector<Case> cases{
        {{"reelwarden::prefs"}, "error: cannot save settings to " + file.string() + ": " + error},
        {{"reelwarden::ingest::ui", false}, "error: cannot save settings: " + error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log.target);
        reelwarden::testing::LogCapture caller(c.log.target);
        reelwarden::testing::LogCapture settings_log("reelwarden::settings");
        changed_settings().save_or_log(file, c.log);
        changed_settings().save_or_log(std::nullopt, c.log);
        EXPECT_EQ(caller.lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(settings_log.lines(), std::vector<std::string>{});
    }
}

TEST(SettingsFile, FileWithoutReadAccessIsNeverSavedOver) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    write_file(file, "{\"ingest\": {\"project\": \"mine\"}}");
#ifdef _WIN32
    // Windows permissions are not the owner bits: a program holding the file unshared stops reads.
    std::optional<HeldOpen> unreadable(std::in_place, file, 0);
    ASSERT_TRUE(unreadable->held());
#else
    fs::permissions(file, fs::perms::none);
    // Root reads every file: the refusal is the one an ordinary user meets in a folder of their own.
    std::optional<reelwarden::testing::UnprivilegedFiles> user;
    if (running_as_root()) user.emplace(dir.path());
#endif
    EXPECT_EQ(Settings::load(file), Settings{});
    EXPECT_FALSE(changed_settings().save(file));
#ifdef _WIN32
    unreadable.reset();
#else
    user.reset();
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
#endif
    EXPECT_EQ(read_file(file), "{\"ingest\": {\"project\": \"mine\"}}");
}

TEST(SettingsFile, CorruptFileThatCannotBeBackedUpIsNeverSavedOver) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a read-only view of a folder, which this system's tests have no way to make";
#else
    if (!running_as_root()) GTEST_SKIP() << "needs root for a read-only bind mount";
    CapturedLog log;
    TempDir dir;
    write_file(dir / "config/settings.json", "{broken");
    // Neither a rename nor a copy can be made on a read-only view.
    reelwarden::testing::ReadOnlyBind view(dir / "config", dir / "view");
    if (!view.ok()) GTEST_SKIP() << "bind mounts are not available here";
    const fs::path file = dir / "view/settings.json";
    EXPECT_EQ(Settings::load(file), Settings{});
    // Writable again, the view still holds the only copy of the corrupt file.
    ASSERT_EQ(mount(nullptr, (dir / "view").c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr), 0);
    const auto saved = changed_settings().save(file);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "the file could not be read at start-up and is kept as it is");
    EXPECT_EQ(read_file(file), "{broken");
    EXPECT_NE(log.text().find("cannot back up corrupt settings: "), std::string::npos) << log.text();
#endif
}

// The copy takes the backup's name as a move would, never over an earlier backup.
TEST(SettingsFile, CorruptFileThatCannotBeMovedIsCopiedToTheBackup) {
    for (const bool earlier_backup : {false, true}) {
        SCOPED_TRACE(earlier_backup ? "beside an earlier backup" : "the first backup");
        TempDir dir;
        const fs::path file = dir / "settings.json";
        if (earlier_backup) write_file(dir / "settings.json.bak", "an earlier backup");
        const fs::path backup = dir / (earlier_backup ? "settings.json.bak.2" : "settings.json.bak");
#ifdef _WIN32
        // Another program holds the file open and lets it be read, but not renamed.
        write_file(file, "{broken");
        std::optional<HeldOpen> held(std::in_place, file, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(held->held());
        const LoadedSettings loaded = Settings::load_with_reset(file);
#else
        if (!running_as_root()) GTEST_SKIP() << "needs root to bind-mount a file over settings.json";
        write_file(dir / "source", "{broken");
        write_file(file, "");
        if (mount((dir / "source").c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "bind mounts are not available here";
        std::optional<MountGuard> held(file);
        const LoadedSettings loaded = Settings::load_with_reset(file);  // renaming a mount point fails with EBUSY
#endif
        EXPECT_EQ(loaded.settings, Settings{});
        ASSERT_TRUE(loaded.reset);
        EXPECT_EQ(loaded.reset->kept_as, backup);
        EXPECT_EQ(read_file(backup), "{broken");
        if (earlier_backup) {
            EXPECT_EQ(read_file(dir / "settings.json.bak"), "an earlier backup");
        }
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
        held.reset();
        // A backup exists, so the next save may replace the corrupt file.
        EXPECT_TRUE(changed_settings().save(file));
    }
}

TEST(SettingsFile, FailedSaveLeavesTheFileAsItWas) {
    TempDir dir;
    const fs::path folder = dir / "config";
    fs::create_directories(folder);
#ifndef _WIN32
    std::optional<MountGuard> mounted;
    if (running_as_root()) {
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "cannot mount a tmpfs";
        mounted.emplace(folder);
    }
#endif
    const fs::path file = folder / "settings.json";
    write_file(file, "{\"ingest\": {\"project\": \"old\"}}");
#ifdef _WIN32
    // A folder's owner bits are not Windows permissions; a read-only file is not replaced.
    if (reelwarden::testing::running_under_wine())
        GTEST_SKIP() << "Wine replaces a read-only file, and one held open, where Windows refuses";
    fs::permissions(file, fs::perms::owner_read);
    const auto saved = changed_settings().save(file);
    fs::permissions(file, fs::perms::owner_all);
#else
    if (mounted)
        ASSERT_EQ(mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
    else
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const auto saved = changed_settings().save(file);
#endif
    EXPECT_FALSE(saved);
    EXPECT_EQ(read_file(file), "{\"ingest\": {\"project\": \"old\"}}");
    EXPECT_FALSE(fs::exists(folder / "settings.json.tmp"));
#ifndef _WIN32
    if (!mounted) fs::permissions(folder, fs::perms::owner_all);
#endif
}

// A folder opened by a name that is not UTF-8 is stored by its bytes: every save still writes the whole file.
TEST(SettingsFile, PathThatIsNotUnicodeIsSavedWithEverythingElse) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    Settings s;
    s.preferences.appearance = Appearance::Dark;
#ifdef _WIN32
    // Windows names are UTF-16, where only a lone surrogate is not Unicode: it is kept as its nearest text.
    s.session.folders = {StoredPath(fs::path(std::wstring(L"/bad") + wchar_t(0xD800)))};
    ASSERT_TRUE(s.save(file));
    const Settings loaded = Settings::load(file);
    EXPECT_EQ(loaded.preferences.appearance, Appearance::Dark);
    EXPECT_EQ(loaded.session.folders, std::vector<StoredPath>{StoredPath(fs::path(L"/bad\uFFFD"))});
#else
    const fs::path folder = dir /
                            "Bad\xE9"
                            "dir";
    fs::create_directory(folder);
    s.session.folders = {StoredPath(folder), StoredPath(dir / "Bad%E9dir")};
    s.session.active = StoredPath(folder);
    ASSERT_TRUE(s.save(file));
    EXPECT_NE(read_file(file).find("\"" + (dir / "Bad%E9dir").string() + "\""), std::string::npos);
    const Settings loaded = Settings::load(file);
    EXPECT_EQ(loaded, s);
    EXPECT_EQ(loaded.preferences.appearance, Appearance::Dark);
    ASSERT_EQ(loaded.session.folders.size(), 2u);
    EXPECT_EQ(loaded.session.folders[0].native(), folder.native());
    EXPECT_TRUE(fs::is_directory(*loaded.session.active));
#endif
    EXPECT_FALSE(fs::exists(dir / "settings.json.bak"));
}

// Each corrupt file the program meets is kept beside the earlier ones, and its notice names its own backup.
TEST(SettingsFile, EachCorruptFileKeepsABackupOfItsOwn) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    const std::string backups[] = {"settings.json.bak", "settings.json.bak.2", "settings.json.bak.3"};
    for (std::size_t i = 0; i < std::size(backups); ++i) {
        SCOPED_TRACE(backups[i]);
        const std::string bytes = "{broken " + std::to_string(i);
        write_file(file, bytes);
        const LoadedSettings loaded = Settings::load_with_reset(file);
        ASSERT_TRUE(loaded.reset);
        EXPECT_EQ(loaded.reset->kept_as, dir / backups[i]);
        EXPECT_TRUE(
            reset_notice(*loaded.reset).ends_with("The old file was kept as " + (dir / backups[i]).string() + "."))
            << reset_notice(*loaded.reset);
        EXPECT_TRUE(Settings{}.save(file));
    }
    for (std::size_t i = 0; i < std::size(backups); ++i)
        EXPECT_EQ(read_file(dir / backups[i]), "{broken " + std::to_string(i));
}

// "notes.tmp" is what a temporary named by swapping the extension would take.
TEST(SettingsFile, TemporaryNameIsTheWholeFileNamePlusTmp) {
    TempDir dir;
    write_file(dir / "notes.tmp", "someone else's");
    ASSERT_TRUE(changed_settings().save(dir / "notes.txt"));
    EXPECT_EQ(read_file(dir / "notes.tmp"), "someone else's");
    EXPECT_FALSE(fs::exists(dir / "notes.txt.tmp"));
    EXPECT_EQ(Settings::load(dir / "notes.txt"), changed_settings());
    // With a folder in the temporary's place the save cannot happen, and the file stays as it was.
    fs::create_directory(dir / "notes.txt.tmp");
    EXPECT_FALSE(Settings{}.save(dir / "notes.txt"));
    EXPECT_EQ(Settings::load(dir / "notes.txt"), changed_settings());
}
