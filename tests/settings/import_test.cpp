// The settings import check: which file is accepted, and the one error for each way it fails.
#include <gtest/gtest.h>
#include <regex>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#endif

#include "settings/import.h"
#include "settings/settings.h"
#include "support/test_support.h"

using namespace reelwarden;
using namespace reelwarden::settings;
using reelwarden::testing::TempDir;
using reelwarden::testing::write_file;
using Kind = SettingsImportError::Kind;

namespace {

// Writes `text` byte for byte as chosen.json in `dir` and runs the import on it. The name is the
// same on every call, so a test can loop over its cases with one folder, each call putting its own
// text in place of the last.
std::expected<Settings, SettingsImportError> import_text(const TempDir& dir, std::string_view text) {
    write_file(dir / "chosen.json", text);
    return import_settings(dir / "chosen.json");
}

}  // namespace

TEST(SettingsImport, RefusedFilesGiveOneErrorEach) {
    TempDir dir;
    struct Case {
        std::string text;
        Kind kind;
    };
    // The kinds follow the order of the checks. Encoding comes first: a lone 0xE9 byte is Io even
    // where the text is not JSON either. Syntax is next: 01e400 has a leading zero, which JSON
    // forbids, so it is NotJson, while 1e400 is well-formed and fails only at its field, as
    // BadValue. A well-formed value without a known section is NotSettings: "{}" has none, and
    // "Cache" does not match "cache" because case counts.
    const Case cases[] = {
        {"", Kind::NotJson},
        {"\xEF\xBB\xBF{\"cache\": {}}", Kind::NotJson},
        {"{\"cache\": {}} {}", Kind::NotJson},
        {"{\"cache\": {}} x", Kind::NotJson},
        {"{\"cache\": ", Kind::NotJson},
        {"{}", Kind::NotSettings},
        {"{\"Cache\": {}, \"other\": 1}", Kind::NotSettings},
        {"[]", Kind::NotSettings},
        {"[{}, {}]", Kind::NotSettings},
        {"\"settings\"", Kind::NotSettings},
        {"{\"cache\": {\"size_mb\": \"big\"}}", Kind::BadValue},
        {"{\"cache\": null}", Kind::BadValue},
        {"{\"preferences\": {\"thumb_size\": 1e400}}", Kind::BadValue},
        {"{\"cache\": {\"size_mb\": 01e400}}", Kind::NotJson},
        {"caf\xE9", Kind::Io},
        {"{\"cache\": {\"folder\": \"caf\xE9\"}}", Kind::Io},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto imported = import_text(dir, c.text);
        ASSERT_FALSE(imported);
        EXPECT_EQ(imported.error().kind, c.kind);
    }
    const auto missing = import_settings(dir / "missing.json");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, Kind::Io);
    // Only the start is compared, so the text may go on after the system's message.
    EXPECT_TRUE(describe(missing.error()).starts_with("cannot read the file: No such file or directory"))
        << describe(missing.error());
}

#ifndef _WIN32  // FIFOs and /dev/null are this system's
// A FIFO (or a device) chosen as the file is not read, so the import cannot wait for a writer for ever.
TEST(SettingsImport, AFileThatIsNotARegularOneIsRefusedAtOnce) {
    TempDir dir;
    const auto fifo = dir / "chosen.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Should the import wait on the FIFO after all, a writer that comes and goes lets it go on, and fails it.
    std::atomic<bool> returned = false, released = false;
    // Gives the import up to 200 waits of 100 ms, about 20 seconds, before stepping in. A plain
    // join() does not request a stop, so on the normal path it is `returned` that ends the loop.
    std::jthread watchdog([&](std::stop_token stop) {
        for (int tenth = 0; tenth < 200 && !stop.stop_requested() && !returned; ++tenth)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The loop also ends when the import has returned; without this second look that would be
        // counted as a release.
        if (returned) return;
        // Set before the FIFO is opened: a blocked import can go on only after that open, so the
        // flag is already up by then.
        released = true;
        // With O_NONBLOCK, opening a FIFO for writing fails at once if nobody is reading, so the
        // watchdog cannot hang itself. If the import is waiting, the open succeeds and the close
        // gives it end of file.
        if (const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
    });
    const auto imported = import_settings(fifo);
    returned = true;
    // Joined before `released` is checked, so the watchdog can no longer change it.
    watchdog.join();
    EXPECT_FALSE(released) << "the import waited on the FIFO";
    ASSERT_FALSE(imported);
    EXPECT_EQ(imported.error().kind, Kind::Io);
    EXPECT_EQ(describe(imported.error()), "cannot read the file: it is not a regular file");
    // Reading /dev/null would not block but give empty text, which counts as NotJson; the Io error
    // shows that the file's type is what decides.
    EXPECT_EQ(describe(import_settings("/dev/null").error()), "cannot read the file: it is not a regular file");
}
#endif

TEST(SettingsImport, ErrorTexts) {
    EXPECT_EQ(describe({Kind::Io, "Permission denied (os error 13)"}),
              "cannot read the file: Permission denied (os error 13)");
    EXPECT_EQ(describe({Kind::NotJson, {}}), "the file is not JSON");
    EXPECT_EQ(describe({Kind::NotSettings, {}}), "the file is not a Reelwarden settings file");
    EXPECT_EQ(describe({Kind::BadValue, "cache.size_mb: invalid type"}),
              "the file has a value Reelwarden can't use: cache.size_mb: invalid type");
    TempDir dir;
    // The bad byte stands after a complete value, so the encoding check has to cover the whole
    // file and not just its strings.
    const auto not_utf8 = import_text(dir, "{\"cache\": {}}\xFF");
    ASSERT_FALSE(not_utf8);
    EXPECT_EQ(describe(not_utf8.error()), "cannot read the file: it is not valid UTF-8");
}

// A number beyond a double's range is well-formed JSON: the field that holds it refuses it, by name.
TEST(SettingsImport, ANumberTooLargeIsRefusedByItsField) {
    TempDir dir;
    struct Case {
        const char* text;
        const char* detail;  // empty: the file imports
    };
    // A double ends near 1.8e308, so 2e308 is already out of range, while 1e-400 is merely too
    // small and is accepted. Numbers under an unknown key such as "other" meet no field that could
    // refuse them. In the last case 1e400 stands inside strings, once between an escaped quote and
    // an escaped backslash, and must not be taken for a number.
    const Case cases[] = {
        {"{\"preferences\": {\"thumb_size\": 1e400}}",
         "preferences.thumb_size: invalid value: number out of range, expected a finite number"},
        {"{\"cache\": {\"size_mb\": -1e400}}",
         "cache.size_mb: invalid type: number out of range, expected an integer from 0 to 4294967295"},
        {"{\"ingest\": {\"project\": 2e308}}", "ingest.project: invalid type: number out of range, expected a string"},
        {"{\"preferences\": {\"thumb_size\": 1e-400}}", ""},
        {"{\"cache\": {}, \"other\": [1e400, {\"x\": -1E+999}]}", ""},
        {"{\"cache\": {}, \"a\\\"1e400\\\\\": 1, \"b\": \"1e400\"}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto imported = import_text(dir, c.text);
        if (!*c.detail) {
            // The streamed text is evaluated only when the check fails, so error() is not called
            // on a successful import.
            EXPECT_TRUE(imported) << describe(imported.error());
            continue;
        }
        ASSERT_FALSE(imported);
        EXPECT_EQ(imported.error(), (SettingsImportError{Kind::BadValue, c.detail}));
    }
}

TEST(SettingsImport, RepeatedKeyKeepsTheLaterValueUnlikeStartUp) {
    TempDir dir;
    const std::string text = R"({"preferences": {"appearance": "Light"}, "preferences": {"appearance": "Dark"}})";
    const auto imported = import_text(dir, text);
    ASSERT_TRUE(imported) << describe(imported.error());
    EXPECT_EQ(imported->preferences.appearance, Appearance::Dark);
    // The same text is refused here, and a settings.json with a repeated key is set aside as
    // corrupt at start-up.
    EXPECT_FALSE(Settings::from_json(text));
}

TEST(SettingsImport, MissingSectionsTakeTheirDefaultsAndLegacyKeysAreFolded) {
    TempDir dir;
    const auto only_cache = import_text(dir, "{\"cache\": {}}\n  \r\n");
    ASSERT_TRUE(only_cache);
    EXPECT_EQ(*only_cache, Settings{});

    // Where both keys are present the older one wins: "verify": true turns Transfer into
    // SourceAndDestination. It is then cleared, so it does not linger beside the value it was
    // folded into.
    const auto verify = import_text(dir, R"({"ingest": {"verification": "Transfer", "verify": true}})");
    ASSERT_TRUE(verify);
    EXPECT_EQ(verify->ingest.verification, Verification::SourceAndDestination);
    EXPECT_FALSE(verify->ingest.verify);

    const auto folder = import_text(dir, R"({"ingest": {"folder_template": "{year4}"}})");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->ingest.templates.photos.folder, "{year4}");
    EXPECT_FALSE(folder->ingest.folder_template);
}

// Both sections hold a bad value and "preferences" comes first in the text, yet cache.expire is
// reported: the order is that of the keys, not of the file.
TEST(SettingsImport, FirstBadValueInKeyOrderIsReportedWithoutPosition) {
    TempDir dir;
    const auto imported = import_text(dir,
                                      "{\"preferences\": {\"cell_lines\": \"x\"},\n\n \"cache\": {\"expire\": 1}}");
    ASSERT_FALSE(imported);
    EXPECT_EQ(imported.error().kind, Kind::BadValue);
    EXPECT_TRUE(imported.error().detail.starts_with("cache.expire: ")) << imported.error().detail;
    EXPECT_FALSE(std::regex_search(imported.error().detail, std::regex("line \\d+, column \\d+$")));
}

TEST(SettingsImport, ExportedFileImportsWhole) {
    TempDir dir;
    Settings s;
    // 123.4 has no exact binary form, so the comparison below holds only if the written digits
    // read back as the very same float.
    s.preferences.thumb_size = 123.4f;
    s.favorites = {"/media/a", "/media/b"};
    CloudAccount account;
    account.id = "a1";
    account.bucket = "b";
    s.cloud.accounts = {account};
    ASSERT_TRUE(s.save(dir / "export.json"));
    const auto imported = import_settings(dir / "export.json");
    ASSERT_TRUE(imported);
    EXPECT_EQ(*imported, s);
}

// A file larger than any settings file is refused before it is read whole: a clip picked by mistake would
// otherwise be held in memory entire.
TEST(SettingsImport, AFileLargerThanAnySettingsFileIsRefusedUnread) {
    TempDir dir;
    const std::string settings = "{\"cache\": {}}";
    struct Case {
        std::size_t size;
        bool imports;
    };
    // The limit itself is still accepted and one byte more is refused. 3 << 30 is 3 GiB, past what
    // a signed 32-bit size can hold.
    for (const Case c : {Case{largest_settings_file, true}, Case{largest_settings_file + 1, false},
                         Case{std::size_t{3} << 30, false}}) {
        SCOPED_TRACE(c.size);
        const auto file = dir / "chosen.json";
        write_file(file, settings);
        // Blanks after the value: still a settings file, of any size, and sparse where no byte was written.
        reelwarden::testing::set_size(file, c.size);
        // A sparse stretch reads as zero bytes, which are not JSON white space, so the size that
        // must import is written out with real blanks: the 13 bytes of `settings` and then size -
        // 13 spaces. The larger files are refused by size alone, so their content does not matter.
        if (c.size <= largest_settings_file) write_file(file, settings + std::string(c.size - settings.size(), ' '));
        const auto imported = import_settings(file);
        if (c.imports) {
            EXPECT_TRUE(imported);
            continue;
        }
        ASSERT_FALSE(imported);
        EXPECT_EQ(describe(imported.error()),
                  "cannot read the file: it is larger than any settings file can be (over 16 MiB)");
    }
}
