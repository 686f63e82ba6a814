// The browser controller against the main window's real states, on real folders of FFmpeg-made media,
// with the real ExifTool where sidecars are written.
#include "ui/browser/browser_controller.h"

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include <sys/inotify.h>
#include <unistd.h>

#include "app_fixture.h"
#include "base/unix_nanos.h"
#include "support/event_loop.h"
#include "support/media_fixtures.h"
#include "support/real_exiftool.h"
#include "support/test_support.h"
#include "thumbs/sort_cache.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"
#include "ui/browser/cell_playback_state.h"

namespace reelwarden::ui::browser {
namespace {

using testing::process_until;

TEST_F(AppTest, OpensFoldersAsTabsOnce) {
    ASSERT_TRUE(make_jpegs(dir / "a" / "DCIM", {"A.JPG"}));
    ASSERT_TRUE(make_jpegs(dir / "b" / "DCIM", {"B.JPG", "C.JPG"}));
    ASSERT_TRUE(make_jpegs(dir / "c", {"D.JPG"}));
    const auto app = build(without_exiftool());
    EXPECT_EQ(window_state().status_text(), QStringLiteral("No project open"));
    app->browser_window().open_folder(dir / "a" / "DCIM", false);
    // At once: the tab, loading, and the status says so.
    ASSERT_EQ(app->sheets().size(), 1u);
    EXPECT_TRUE(browser().loading());
    EXPECT_EQ(window_state().status_text().toStdString(),
              fmt::format("Loading {}\u2026", (dir / "a" / "DCIM").string()));
    ASSERT_TRUE(loaded(*app));
    EXPECT_FALSE(browser().loading());
    EXPECT_EQ(browser().rows()->rowCount(), 1);
    app->browser_window().open_folder(dir / "b" / "DCIM", true);  // in the background: the first stays active
    EXPECT_EQ(app->browser_window().active(), app->sheets()[0].id);
    EXPECT_EQ(tab_titles(), (std::vector<QString>{QStringLiteral("DCIM \u00B7 a"), QStringLiteral("DCIM \u00B7 b")}));
    // The same folder with a trailing separator only switches to it; a background open changes nothing.
    app->browser_window().open_folder(dir / "b" / "DCIM" / "", false);
    app->browser_window().open_folder(dir / "a" / "DCIM", true);
    ASSERT_EQ(app->sheets().size(), 2u);
    EXPECT_EQ(app->browser_window().active(), app->sheets()[1].id);
    EXPECT_EQ(window_state().active_tab(), 1);
    // Another letter case is another folder (it does not exist: its error shows as the empty text).
    app->browser_window().open_folder(dir / "A" / "DCIM", false);
    ASSERT_EQ(app->sheets().size(), 3u);
    ASSERT_TRUE(loaded(*app));
    EXPECT_TRUE(browser().empty_text().startsWith(QStringLiteral("Couldn't read this folder: ")))
        << browser().empty_text().toStdString();
    EXPECT_EQ(browser().rows()->rowCount(), 0);

    // Colours 0, 1, 2; closing the middle one frees colour 1 for the next folder and activates the
    // tab that moved into its place.
    app->browser_window().select_tab(1);
    app->browser_window().close_tab(1);
    EXPECT_EQ(app->browser_window().active(), app->sheets()[1].id);
    EXPECT_EQ(window_state().active_tab(), 1);
    app->browser_window().open_folder(dir / "c", false);
    ASSERT_EQ(app->sheets().size(), 3u);
    EXPECT_EQ(app->sheets()[2].tab_color, 1);
    EXPECT_EQ(window_state().tabs().rows()[2].tint, 2);
    // Closing the last, active tab activates the new last one; closing every tab leaves none.
    app->browser_window().close_tab(2);
    EXPECT_EQ(window_state().active_tab(), 1);
    app->browser_window().close_tab(0);
    app->browser_window().close_tab(0);
    EXPECT_EQ(app->browser_window().active(), std::nullopt);
    EXPECT_EQ(window_state().active_tab(), -1);
    EXPECT_EQ(window_state().status_text(), QStringLiteral("No project open"));
    app->browser_window().close_tab(0);  // nothing open: nothing happens
}

// A folder an ingest added to, opened again at the ingest's end while its tab is open: the sheet takes the new
// files after those it has, and keeps the user's selection, cursor and pictures; a file gone meanwhile leaves
// it. Opened as the user opens it, an open folder only comes forward.
TEST_F(AppTest, AnOpenFolderListedAgainTakesWhatCameAndKeepsWhatTheUserDid) {
    ASSERT_TRUE(make_jpegs(dir / "day", {"A.JPG", "B.JPG", "C.JPG"}));
    browser().set_end_visible_row(3);
    const auto app = build(without_exiftool());
    auto& browser_window = app->browser_window();
    browser_window.open_folder(dir / "day", false);
    ASSERT_TRUE(loaded(*app));
    ASSERT_TRUE(process_until([&] { return app->thumbs().size() == 3; }, 20000));
    const auto names = [&] {
        std::multiset<std::string> listed;
        for (const auto& item : app->sheets()[0].items) listed.insert(item.files.front().filename().string());
        return listed;
    };
    const auto at = [&](const std::string& name) {
        const auto& items = app->sheets()[0].items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].files.front().filename() == name) return i;
        return items.size();
    };
    // B clicked: selected, and the cursor on it.
    const auto& visible = app->sheets()[0].visible;
    browser_window.click_select(static_cast<int>(std::ranges::find(visible, at("B.JPG")) - visible.begin()), false,
                                false);
    ASSERT_EQ(browser().selected_count(), 1);
    ASSERT_EQ(app->sheets()[0].cursor, at("B.JPG"));
    ASSERT_TRUE(make_jpegs(dir / "new", {"D.JPG", "E.JPG"}));
    for (const char* name : {"D.JPG", "E.JPG"}) fs::rename(dir / "new" / name, dir / "day" / name);

    browser_window.open_folder(dir / "day", false);
    process_until([] { return false; }, 300);
    EXPECT_EQ(names(), (std::multiset<std::string>{"A.JPG", "B.JPG", "C.JPG"})) << "the user's opening lists nothing";

    fs::remove(dir / "day" / "A.JPG");
    browser_window.open_folder(dir / "day", true, BrowserWindowController::OpenSheet::ListAgain);
    ASSERT_TRUE(process_until([&] { return names().contains("E.JPG"); }, 20000));
    ASSERT_TRUE(loaded(*app));
    EXPECT_EQ(names(), (std::multiset<std::string>{"B.JPG", "C.JPG", "D.JPG", "E.JPG"}));
    ASSERT_EQ(app->sheets().size(), 1u);
    EXPECT_TRUE(app->sheets()[0].items[at("B.JPG")].selected);
    EXPECT_EQ(browser().selected_count(), 1);
    EXPECT_TRUE(window_state().status_text().startsWith(QStringLiteral("Selected: 1 of 4 ")))
        << window_state().status_text().toStdString();
    EXPECT_EQ(app->sheets()[0].cursor, at("B.JPG"));
    // B's and C's pictures moved with their items; A's went with it.
    EXPECT_EQ(app->thumbs().count({app->sheets()[0].id, at("B.JPG")}) +
                  app->thumbs().count({app->sheets()[0].id, at("C.JPG")}),
              2u);
    EXPECT_EQ(browser().rows()->rowCount(), 4);
}

// The folders an ingest wrote to: the sheet open on one of them lists it again where it is among the tabs, the
// active sheet staying active, and a folder no sheet shows opens none.
TEST_F(AppTest, AFolderWrittenToIsListedAgainWhereItIsOpen) {
    ASSERT_TRUE(make_jpegs(dir / "day", {"A.JPG"}));
    ASSERT_TRUE(make_jpegs(dir / "other", {"O.JPG"}));
    const auto app = build(without_exiftool());
    auto& browser_window = app->browser_window();
    browser_window.open_folder(dir / "day", false);
    browser_window.open_folder(dir / "other", false);
    ASSERT_TRUE(loaded(*app));
    ASSERT_TRUE(make_jpegs(dir / "new", {"B.JPG"}));
    fs::rename(dir / "new" / "B.JPG", dir / "day" / "B.JPG");

    browser_window.list_again_where_open(dir / "day");
    browser_window.list_again_where_open(dir / "new");
    ASSERT_TRUE(process_until([&] { return app->sheets()[0].items.size() == 2; }, 20000));
    ASSERT_TRUE(loaded(*app));
    EXPECT_EQ(app->sheets().size(), 2u);
    EXPECT_EQ(browser_window.active(), app->sheets()[1].id);
    EXPECT_EQ(app->sheets()[1].items.size(), 1u);
}

// The names of the files opened in a folder from now on, as inotify reports them.
class FilesOpened {
public:
    explicit FilesOpened(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_OPEN), 0);
    }
    ~FilesOpened() { close(fd_); }
    FilesOpened(const FilesOpened&) = delete;
    FilesOpened& operator=(const FilesOpened&) = delete;

    std::set<std::string> names() {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) names_.insert(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return names_;
    }

private:
    int fd_;
    std::set<std::string> names_;
};

// A day's folder of 10,000 photos open while an ingest adds to it: the sheet takes the new cards with their
// metadata and reads nothing of the cards it has (none of their sidecars is opened again); the sort cache keeps
// every file.
TEST_F(AppWithExifTool, AnIngestIntoADayOf10000PhotosReadsOnlyWhatItAdded) {
    constexpr int count = 10'000;
    const fs::path day = dir / "day";
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(fmt::format("DSC{:05}.JPG", i));
    ASSERT_TRUE(make_jpegs(day, names));
    // Opened before: its sort cache holds every photo, and the day's rated photos have sidecars.
    // Its entries hold what a camera's photo gives ExifTool.
    const std::map<std::string, nlohmann::json> tags = {{"Make", "Bench"},
                                                        {"Model", "Bench 24"},
                                                        {"SerialNumber", "2412"},
                                                        {"LensModel", "35mm f/1.4"},
                                                        {"Software", "Bench firmware 1.2"},
                                                        {"DateTimeOriginal", "2026:12:27 10:00:00"},
                                                        {"FocalLength", 35},
                                                        {"FNumber", 2.8},
                                                        {"ISO", 400},
                                                        {"ExposureTime", 0.008},
                                                        {"Orientation", 1},
                                                        {"ImageWidth", 6000},
                                                        {"ImageHeight", 4000},
                                                        {"ColorSpace", 1},
                                                        {"WhiteBalance", 0},
                                                        {"Flash", 16},
                                                        {"MeteringMode", 5},
                                                        {"ExposureProgram", 3},
                                                        {"ExposureCompensation", 0},
                                                        {"Artist", "Second unit"},
                                                        {"Copyright", "Production company"},
                                                        {"OffsetTimeOriginal", "+01:00"},
                                                        {"SubSecTimeOriginal", "42"}};
    std::map<std::string, thumbs::sort_cache::Entry> entries;
    for (const std::string& name : names)
        entries[name] = {fs::file_size(day / name), base::unix_nanos(fs::last_write_time(day / name)), tags};
    for (int i = 0; i < count; i += 50) testing::write_rated_sidecar(day / fmt::format("DSC{:05}.xmp", i), 3);
    settings->cache.location = settings::StoredPath(dir / "cache");
    const auto app = build(real_exiftool());
    thumbs::sort_cache::save(caches.sort->dir, day, entries);
    app->browser_window().open_folder(day, false);
    ASSERT_TRUE(process_until([&] { return !app->sheets()[0].loading; }, 120000));
    ASSERT_EQ(app->sheets()[0].items.size(), static_cast<std::size_t>(count));

    FilesOpened opened(day);
    ASSERT_TRUE(make_jpegs(dir / "card", {"DSC20000.JPG", "DSC20001.JPG", "DSC20002.JPG"}));
    testing::write_rated_sidecar(dir / "card" / "DSC20001.xmp", 5);
    for (const char* name : {"DSC20000.JPG", "DSC20001.JPG", "DSC20002.JPG", "DSC20001.xmp"})
        fs::rename(dir / "card" / name, day / name);
    app->browser_window().open_folder(day, true, BrowserWindowController::OpenSheet::ListAgain);
    ASSERT_TRUE(process_until([&] { return app->sheets()[0].items.size() == count + 3u && !app->sheets()[0].loading; },
                              120000));

    const auto item = [&](const std::string& name) -> const project::MediaItem& {
        const auto& items = app->sheets()[0].items;
        return *std::ranges::find_if(items, [&](const auto& it) { return it.files.front().filename() == name; });
    };
    EXPECT_EQ(item("DSC20001.JPG").rating, 5);
    EXPECT_EQ(item("DSC00050.JPG").rating, 3);
    EXPECT_EQ(item("DSC00051.JPG").model, "Bench 24");
    for (const std::string& name : opened.names())
        EXPECT_FALSE(name.ends_with(".xmp") && name != "DSC20001.xmp") << name << " was read again";
    EXPECT_EQ(thumbs::sort_cache::load(caches.sort->dir, day).files.size(), count + 3u);
    EXPECT_TRUE(window_state().status_text().startsWith(QStringLiteral("Selected: 0 of 10003 ")))
        << window_state().status_text().toStdString();
}

// Listed again while its first listing is still out: the second listing starts after it, and the sheet holds
// each file once.
TEST_F(AppTest, AFolderListedAgainWhileItsListingIsOutHoldsEachFileOnce) {
    ASSERT_TRUE(make_jpegs(dir / "day", numbered(40)));
    const auto app = build(without_exiftool());
    app->browser_window().open_folder(dir / "day", false);
    ASSERT_TRUE(make_jpegs(dir / "new", {"LATE.JPG"}));
    fs::rename(dir / "new" / "LATE.JPG", dir / "day" / "LATE.JPG");
    app->browser_window().open_folder(dir / "day", false, BrowserWindowController::OpenSheet::ListAgain);
    app->browser_window().open_folder(dir / "day", false, BrowserWindowController::OpenSheet::ListAgain);
    ASSERT_TRUE(process_until([&] { return app->sheets()[0].items.size() == 41; }, 20000));
    ASSERT_TRUE(loaded(*app));
    process_until([] { return false; }, 300);
    std::set<fs::path> files;
    for (const auto& item : app->sheets()[0].items) files.insert(item.files.front());
    EXPECT_EQ(files.size(), 41u);
    EXPECT_EQ(app->sheets()[0].items.size(), 41u);
}

// Requests that come after the controller is gone do nothing, and a key is not taken.
TEST_F(AppTest, RequestsAfterTheControllerIsGoneDoNothing) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG"}));
    auto app = build(without_exiftool());
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    app.reset();
    EXPECT_FALSE(browser().key_pressed(QStringLiteral("3"), false, false));
    browser().item_clicked(0, false, false);
    browser().rate_item(0, 3);
    browser().visible_rows_changed(0, 4);
    window_state().close_tab(0);
    cell_playback().toggle_play(0);
    EXPECT_EQ(window_state().tabs().rows().size(), 1u);
    EXPECT_EQ(browser().selected_count(), 0);
}

TEST_F(AppTest, AClosedTabsListingIsDropped) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG"}));
    ASSERT_TRUE(make_jpegs(dir / "b", {"B.JPG", "C.JPG"}));
    const auto app = build(without_exiftool());
    app->browser_window().open_folder(dir / "a", false);
    app->browser_window().open_folder(dir / "b", false);
    app->browser_window().close_tab(1);  // before its listing came back
    ASSERT_TRUE(loaded(*app));
    // Give the closed tab's listing time to arrive too.
    process_until([] { return false; }, 300);
    ASSERT_EQ(app->sheets().size(), 1u);
    EXPECT_EQ(app->sheets()[0].items.size(), 1u);
    EXPECT_EQ(browser().rows()->rowCount(), 1);
}

TEST_F(AppTest, AStartingExifToolIsWaitedForThenTheFolderLoadsWithoutMetadata) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG"}));
    const auto starting = std::make_shared<exiftool::ExifToolCell>();  // never ends its start
    const auto app = build(starting, std::chrono::milliseconds(300));
    const auto begun = std::chrono::steady_clock::now();
    app->browser_window().open_folder(dir / "a", false);
    process_until([] { return false; }, 150);
    EXPECT_TRUE(app->sheets()[0].loading);  // still waiting
    ASSERT_TRUE(loaded(*app));
    EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(300));
    ASSERT_EQ(app->sheets()[0].items.size(), 2u);
    EXPECT_FALSE(app->sheets()[0].items[0].capture_time);
    EXPECT_EQ(window_state().status_text(),
              QStringLiteral("Selected: 0 of 2 (0.0 MB)  |  2 photos + 0 video + 0 audio  |  2 unknown"));
}

// A folder shows its items and their pictures at once, the metadata following: the pictures are turned as
// the files say, and one that the metadata turns otherwise (its sidecar) is made again.
TEST_F(AppWithExifTool, ThumbnailsComeBeforeTheMetadataTurnedAsTheFilesSay) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG"}));
    ASSERT_TRUE(
        testing::run_tool("exiftool -q -overwrite_original -Orientation#=6 '-DateTimeOriginal=2026:12:27 10:00:00' " +
                          testing::quoted(dir / "a" / "A.JPG") + " " + testing::quoted(dir / "a" / "B.JPG")));
    ASSERT_TRUE(testing::run_tool("exiftool -q -XMP-tiff:Orientation#=3 " + testing::quoted(dir / "a" / "B.xmp")));
    const auto starting = std::make_shared<exiftool::ExifToolCell>();  // the metadata waits for it
    const auto app = build(starting);
    browser().report_columns(4);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(process_until([&] { return cell(0, 0).has_thumbnail && cell(0, 1).has_thumbnail; }, 20000));
    const browser_window::ContactSheet& sheet = app->sheets()[0];
    EXPECT_TRUE(sheet.loading);
    EXPECT_FALSE(sheet.items[0].capture_time);
    EXPECT_EQ(window_state().status_text().toStdString(), "Loading " + (dir / "a").string() + "…");
    for (const int column : {0, 1})
        EXPECT_EQ(cell(0, column).thumbnail.width() * 4, cell(0, column).thumbnail.height() * 3);
    const std::uint64_t first_stamp = app->thumbs().at({sheet.id, 0}).stamp;

    auto pool = exiftool::ExifToolPool::start({"exiftool"});
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());
    starting->set(*pool);
    ASSERT_TRUE(loaded(*app));
    EXPECT_TRUE(sheet.items[0].capture_time);
    EXPECT_EQ(sheet.items[0].orientation, 6);
    EXPECT_EQ(sheet.items[1].orientation, 3);
    EXPECT_EQ(app->thumbs().at({sheet.id, 0}).stamp, first_stamp);  // kept, not made again
    ASSERT_TRUE(process_until([&] { return cell(0, 1).has_thumbnail; }, 20000));
    EXPECT_EQ(cell(0, 1).thumbnail.width() * 3, cell(0, 1).thumbnail.height() * 4);  // upside down: landscape
}

// A rotation asked for while the metadata loads turns from the orientation the file or its sidecar gives,
// once known; meanwhile the status row says it waits.
TEST_F(AppWithExifTool, ARotationWhileTheFolderLoadsIsTakenOnceTheOrientationIsKnown) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG", "C.JPG"}));
    ASSERT_TRUE(
        testing::run_tool("exiftool -q -overwrite_original -Orientation#=6 " + testing::quoted(dir / "a" / "A.JPG")));
    ASSERT_TRUE(testing::run_tool("exiftool -q -XMP-tiff:Orientation#=3 " + testing::quoted(dir / "a" / "B.xmp")));
    const auto starting = std::make_shared<exiftool::ExifToolCell>();  // the metadata waits for it
    const auto app = build(starting);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(process_until([&] { return !app->sheets().empty() && app->sheets()[0].items.size() == 3; }, 20000));
    const browser_window::ContactSheet& sheet = app->sheets()[0];
    ASSERT_TRUE(sheet.loading);
    app->browser_window().click_select(0, false, false);
    app->browser_window().rotate(1);  // A right
    app->browser_window().click_select(1, false, false);
    app->browser_window().rotate(-1);  // B left, twice
    app->browser_window().rotate(-1);
    EXPECT_TRUE(window_state().status_text().endsWith(QStringLiteral("Rotates once the folder has loaded.")))
        << window_state().status_text().toStdString();
    EXPECT_FALSE(fs::exists(dir / "a" / "A.xmp"));  // nothing written from a guess

    auto pool = exiftool::ExifToolPool::start({"exiftool"});
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());
    starting->set(*pool);
    ASSERT_TRUE(loaded(*app));
    EXPECT_EQ(sheet.items[0].orientation, 3);  // 6 turned right
    EXPECT_EQ(sheet.items[1].orientation, 1);  // 3 turned left twice
    EXPECT_EQ(sheet.items[2].orientation, 1);  // not asked
    const auto stored = [&](const char* sidecar) {
        const nlohmann::json tags = testing::xmp_tags_of(dir, dir / "a" / sidecar);
        return tags.is_object() && tags.contains("Orientation") ? tags["Orientation"].dump() : std::string();
    };
    EXPECT_TRUE(process_until([&] { return stored("A.xmp") == "\"Rotate 180\""; }, 20000)) << stored("A.xmp");
    EXPECT_TRUE(process_until([&] { return stored("B.xmp") == "\"Horizontal (normal)\""; }, 20000)) << stored("B.xmp");
    EXPECT_FALSE(fs::exists(dir / "a" / "C.xmp"));
}

// Folders opened together read their metadata one after another, the largest first.
TEST_F(AppWithExifTool, TheLargestFolderReadsItsMetadataFirst) {
    ASSERT_TRUE(make_jpegs(dir / "first", {"A.JPG"}));
    ASSERT_TRUE(make_jpegs(dir / "small", numbered(2)));
    ASSERT_TRUE(make_jpegs(dir / "large", numbered(6)));
    const auto starting = std::make_shared<exiftool::ExifToolCell>();
    const auto app = build(starting);
    const auto listed = [&](std::size_t sheets) {
        return process_until([&] { return app->sheets().size() == sheets && !app->sheets().back().items.empty(); },
                             20000);
    };
    app->browser_window().open_folder(dir / "first", false);
    ASSERT_TRUE(listed(1));  // its read has begun: it waits for ExifTool
    app->browser_window().open_folder(dir / "small", true);
    ASSERT_TRUE(listed(2));
    app->browser_window().open_folder(dir / "large", true);
    ASSERT_TRUE(listed(3));
    auto pool = exiftool::ExifToolPool::start({"exiftool"});
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());
    starting->set(*pool);
    ASSERT_TRUE(loaded(*app));
    // Each read ends by writing its folder's sort cache.
    const auto written = [&](const char* folder) {
        return fs::last_write_time(thumbs::sort_cache::file_path(caches.sort->dir, dir / folder));
    };
    EXPECT_LT(written("first"), written("large"));
    EXPECT_LT(written("large"), written("small"));
}

TEST_F(AppTest, VisibleRowsGetThumbnailsWithTwoRowsAround) {
    ASSERT_TRUE(make_jpegs(dir / "many", numbered(80)));
    const auto app = build(without_exiftool());
    browser().set_columns(4);
    browser().report_columns(4);
    // The view shows rows 10 to 12 (its end row is exclusive).
    browser().set_first_visible_row(10);
    browser().set_end_visible_row(13);
    app->browser_window().open_folder(dir / "many", false);
    ASSERT_TRUE(loaded(*app));
    const std::uint32_t id = app->sheets()[0].id;
    std::set<ItemKey> wanted;
    for (std::uint64_t position = 32; position <= 59; ++position) wanted.insert({id, position});  // rows 8 to 14
    ASSERT_TRUE(process_until([&] { return app->thumbs().size() == wanted.size(); }, 20000));
    process_until([] { return false; }, 200);
    std::set<ItemKey> stored;
    for (const auto& [key, entry] : app->thumbs()) stored.insert(key);
    EXPECT_EQ(stored, wanted);
    // Each arrival refreshed its cell: row 9 shows pictures, row 2 none.
    EXPECT_TRUE(cell(9, 0).has_thumbnail);
    EXPECT_EQ(cell(9, 0).thumbnail.width() * 3, cell(9, 0).thumbnail.height() * 4);
    EXPECT_FALSE(cell(2, 0).has_thumbnail);
    // A request with nothing in work is a new generation; the same request again, while its pictures are in
    // work, keeps it.
    const auto before = app->browser_window().thumb_generation();
    browser().visible_rows_changed(0, 2);
    EXPECT_EQ(app->browser_window().thumb_generation(), before + 1);
    browser().visible_rows_changed(0, 2);
    EXPECT_EQ(app->browser_window().thumb_generation(), before + 1);
    ASSERT_TRUE(process_until([&] { return cell(0, 0).has_thumbnail && cell(3, 3).has_thumbnail; }, 20000));
}

// The folder start-up opens, listed while the window was built: opening it shows its items at once and asks
// the pictures of the rows around the view. A request that still wants every picture in work sends none of
// them again (each is made once); one that leaves some behind is a new generation.
TEST_F(AppTest, AFolderListedAheadAsksItsRowsOnceWhileTheyAreInWork) {
    ASSERT_TRUE(make_jpegs(dir / "many", numbered(60)));
    const auto ahead = list_command_line_folder(dir / "many", nullptr, nullptr);
    ASSERT_TRUE(ahead);
    ASSERT_TRUE(process_until([&] { return ahead->ready(); }, 20000));
    const auto app = build(without_exiftool(), std::chrono::seconds(15), ahead);
    browser().set_columns(4);
    browser().report_columns(4);
    browser().set_first_visible_row(0);
    browser().set_end_visible_row(3);
    const std::uint64_t made_before = app->images().tick;
    app->browser_window().open_folder(dir / "many", false);
    ASSERT_EQ(app->sheets().size(), 1u);
    const std::uint32_t id = app->sheets()[0].id;
    EXPECT_EQ(app->sheets()[0].items.size(), 60u);  // before any event was handled
    std::set<ItemKey> rows_around;
    for (std::uint64_t position = 0; position < 20; ++position) rows_around.insert({id, position});  // rows 0 to 4
    EXPECT_EQ(app->browser_window().pictures_in_work(), rows_around);
    const auto generation = app->browser_window().thumb_generation();
    browser().visible_rows_changed(0, 3);
    EXPECT_EQ(app->browser_window().thumb_generation(), generation);
    EXPECT_EQ(app->browser_window().pictures_in_work(), rows_around);
    ASSERT_TRUE(process_until([&] { return app->thumbs().size() == rows_around.size(); }, 20000));
    process_until([] { return false; }, 200);
    EXPECT_EQ(app->images().tick - made_before, rows_around.size());
    EXPECT_TRUE(app->browser_window().pictures_in_work().empty());
    // Scrolled on before the rows below came: what is left of the first rows is dropped, rows 5 to 12 asked.
    browser().visible_rows_changed(7, 10);
    EXPECT_EQ(app->browser_window().thumb_generation(), generation + 1);
    browser().visible_rows_changed(9, 12);
    EXPECT_EQ(app->browser_window().thumb_generation(), generation + 2);
    std::set<ItemKey> further;
    for (std::uint64_t position = 28; position < 56; ++position) further.insert({id, position});  // rows 7 to 13
    EXPECT_EQ(app->browser_window().pictures_in_work(), further);
}

// Before the main window's first frame, the folder listed ahead asks its first rows' pictures but leaves the
// grid's rows to the frame after, so that the window's first frame does not wait for the cells to be made.
TEST_F(AppTest, AFolderListedAheadFillsTheGridOnceTheWindowsFirstFrameIsUp) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);  // draws without a GPU
    ASSERT_TRUE(make_jpegs(dir / "many", numbered(12)));
    const auto ahead = list_command_line_folder(dir / "many", nullptr, nullptr);
    ASSERT_TRUE(ahead);
    ASSERT_TRUE(process_until([&] { return ahead->ready(); }, 20000));
    QQuickWindow main;  // stands in for the main window, not shown yet
    main.resize(400, 300);
    browser_window = &main;
    const auto app = build(without_exiftool(), std::chrono::seconds(15), ahead);
    browser().set_columns(4);
    browser().report_columns(4);
    browser().set_first_visible_row(0);
    browser().set_end_visible_row(3);
    app->browser_window().open_folder(dir / "many", false);
    ASSERT_EQ(app->sheets().size(), 1u);
    EXPECT_EQ(app->sheets()[0].items.size(), 12u);
    EXPECT_EQ(app->browser_window().pictures_in_work().size(), 12u);
    process_until([] { return false; }, 200);
    EXPECT_EQ(browser().rows()->rowCount(), 0);  // no frame yet
    main.show();
    ASSERT_TRUE(process_until([&] { return browser().rows()->rowCount() == 3; }, 20000));
    ASSERT_TRUE(process_until([&] { return cell(2, 3).has_thumbnail; }, 20000));
    EXPECT_TRUE(cell(0, 0).has_thumbnail);
}

// A listing begun for one folder is not taken by the opening of another, which lists its own.
TEST_F(AppTest, AListingAheadIsTakenOnlyByItsFolder) {
    ASSERT_TRUE(make_jpegs(dir / "ahead", numbered(2)));
    ASSERT_TRUE(make_jpegs(dir / "other", numbered(3)));
    const auto app = build(without_exiftool(), std::chrono::seconds(15),
                           list_command_line_folder(dir / "ahead", nullptr, nullptr));
    app->browser_window().open_folder(dir / "other", false);
    ASSERT_TRUE(loaded(*app));
    EXPECT_EQ(app->sheets()[0].items.size(), 3u);
    EXPECT_FALSE(app->take_listing_ahead(dir / "other"));
    const auto kept = app->take_listing_ahead(dir / "ahead");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->take()->size(), 2u);
    EXPECT_FALSE(app->take_listing_ahead(dir / "ahead"));  // once
}

// Waveform jobs that a newer request outdated before a worker took them are answered as skipped, and that
// request did not send them again while they were in flight: every cell shown still gets its waveform.
TEST_F(AppTest, EveryAudioCellShownGetsItsWaveformThoughItsJobWasOutdated) {
    const fs::path folder = dir / "sound";
    fs::create_directories(folder);
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i sine=f=220:r=96000:d=4 -c:a pcm_s24le", folder / "wav_24_96_00.wav"));
    constexpr int count = 16;
    for (int i = 1; i < count; ++i)
        fs::copy_file(folder / "wav_24_96_00.wav", folder / fmt::format("wav_24_96_{:02}.wav", i));
    const auto app = build(without_exiftool());
    browser().set_columns(4);
    browser().report_columns(4);
    browser().set_first_visible_row(0);
    browser().set_end_visible_row(4);
    app->browser_window().open_folder(folder, false);
    ASSERT_TRUE(process_until([&] { return !app->sheets().empty() && app->sheets()[0].items.size() == count; }, 20000));
    // Requests in quick succession, as while the grid settles: most jobs of the first are outdated at once.
    for (int i = 0; i < 3; ++i) browser().visible_rows_changed(0, 4);
    const auto waveforms = [&] {
        int shown = 0;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) shown += cell(row, column).has_peaks;
        return shown;
    };
    EXPECT_TRUE(process_until([&] { return waveforms() == count; }, 20000)) << waveforms() << " of " << count;
    EXPECT_TRUE(app->browser_window().waveform_pending().empty());
}

TEST_F(AppTest, ARotatedItemsThumbnailResultIsDropped) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG"}));
    const auto app = build(without_exiftool());
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    ASSERT_TRUE(process_until([&] { return app->thumbs().size() == 1; }, 20000));
    const std::uint32_t id = app->sheets()[0].id;
    const fs::path file = app->sheets()[0].items[0].files.front();
    app->browser_window().click_select(0, false, false);
    app->browser_window().rotate(1);
    EXPECT_EQ(app->sheets()[0].items[0].orientation, 6);
    EXPECT_TRUE(app->thumbs().empty());  // the old picture is gone at once
    // A late answer for the old orientation is not stored; one for the new one is.
    thumbs::ThumbResult late{file, false, false, testing::solid_image(8, 8, 0), std::nullopt, id, 0, 1};
    app->browser_window().on_thumb_result(late);
    EXPECT_FALSE(app->thumbs().contains({id, 0}));
    late.orientation = 6;
    app->browser_window().on_thumb_result(late);
    EXPECT_TRUE(app->thumbs().contains({id, 0}));
    // A result of a closed sheet is dropped.
    app->browser_window().close_tab(0);
    app->browser_window().on_thumb_result(late);
    EXPECT_TRUE(app->thumbs().empty());
}

TEST_F(AppTest, WithoutExifToolTheStatusRowTellsTheWriteFailed) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG"}));
    const auto app = build(without_exiftool());
    browser().report_columns(4);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    app->browser_window().click_select(1, false, false);
    EXPECT_TRUE(browser().key_pressed(QStringLiteral("4"), false, false));
    EXPECT_EQ(app->sheets()[0].items[1].rating, 4);  // the item changes at once
    EXPECT_EQ(cell(0, 1).rating, 4);
    const QString expected = QStringLiteral("Couldn't save metadata to %1: metadata unavailable (exiftool not running)")
                                 .arg(QString::fromStdString((dir / "a" / "B.xmp").string()));
    EXPECT_TRUE(process_until([&] { return window_state().status_text() == expected; }))
        << window_state().status_text().toStdString();
}

TEST_F(AppTest, LabelsRefreshCellsInPlaceOrRebuildUnderALabelFilter) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG", "C.JPG"}));
    const auto app = build(without_exiftool());
    browser().report_columns(3);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    CellRowModel* row = browser().rows()->row(0);
    // No label filter: the clicked cell alone, in the same row object.
    browser().cycle_color_label(1);
    EXPECT_EQ(browser().rows()->row(0), row);
    EXPECT_EQ(cell(0, 1).color_label, 1);
    EXPECT_EQ(cell(0, 0).color_label, 0);
    // Only "Red" shown; the next click makes B Yellow, and it leaves the grid.
    browser().label_filter_toggled(1);
    EXPECT_TRUE(browser().label_filter_active());
    EXPECT_EQ(browser().label_filter_caption(), QStringLiteral("Label · 1"));
    ASSERT_EQ(browser().rows()->rowCount(), 1);
    ASSERT_EQ(browser().rows()->row(0)->rowCount(), 1);
    browser().cycle_color_label(0);
    EXPECT_EQ(app->sheets()[0].items[1].color_label, 2);
    EXPECT_EQ(browser().rows()->rowCount(), 0);
    EXPECT_EQ(browser().empty_text(), QStringLiteral("Nothing matches the filter."));
    EXPECT_EQ(browser().kind_counts(), (QList<int>{0, 0, 0, 0}));
    browser().filter_reset(false);
    EXPECT_EQ(browser().rows()->row(0)->rowCount(), 3);
    EXPECT_EQ(browser().kind_counts(), (QList<int>{3, 3, 0, 0}));
}

TEST_F(AppTest, InlinePlaybackStopsOnceItsRowLeavesTheRowsShown) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG", "C.JPG", "D.JPG"}));
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=d=3:s=160x120:r=25 -pix_fmt yuv420p", dir / "a" / "E.MP4"));
    const auto app = build(without_exiftool());  // one cell a row
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    CellPlaybackState& playback = cell_playback();
    playback.toggle_play(0);  // a photo does not play
    EXPECT_EQ(playback.playing_index(), -1);
    const auto plays_after = [&](int first, int end) {
        playback.toggle_play(4);
        EXPECT_EQ(playback.playing_index(), 4);
        browser().visible_rows_changed(first, end);
        return playback.playing_index() == 4;
    };
    EXPECT_FALSE(plays_after(0, 4)) << "the row just below the rows shown";
    EXPECT_TRUE(plays_after(4, 8));
    browser().visible_rows_changed(2, 5);
    EXPECT_EQ(playback.playing_index(), 4) << "the last row shown";
    EXPECT_FALSE(plays_after(5, 9)) << "the row just above";
    // A new order stops it too.
    playback.toggle_play(4);
    browser().set_sort_reverse(true);
    browser().view_options_changed();
    EXPECT_EQ(playback.playing_index(), -1);
}

TEST_F(AppWithExifTool, ARatingWritesOnlyTheItemsItChangesAndComesBackOnReopening) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG", "C.JPG"}));
    const auto exiftool = real_exiftool();
    ASSERT_TRUE(exiftool);
    {
        const auto app = build(exiftool);
        browser().report_columns(4);
        app->browser_window().open_folder(dir / "a", false);
        ASSERT_TRUE(loaded(*app));
        browser().set_sort_index(1);  // by name, whatever times ExifTool finds
        browser().view_options_changed();
        // A has 3 stars already (without a sidecar); A and B are selected and rated 3 from A's cell.
        app->browser_window().set_rating({0}, 3);
        app->on_exit();
        fs::remove(dir / "a" / "A.xmp");
        app->browser_window().click_select(0, false, false);
        app->browser_window().click_select(1, false, true);
        browser().rate_item(0, 3);
        // Stars out of range are clamped.
        browser().rate_item(2, 9);
        browser().cycle_color_label(2);
        app->on_exit();
        EXPECT_FALSE(fs::exists(dir / "a" / "A.xmp"));
        EXPECT_EQ(testing::xmp_tags_of(dir, dir / "a" / "B.xmp").value("Rating", 0), 3);
        EXPECT_EQ(testing::xmp_tags_of(dir, dir / "a" / "C.xmp").value("Rating", 0), 5);
        EXPECT_EQ(testing::xmp_tags_of(dir, dir / "a" / "C.xmp").value("Label", ""), "Red");
        EXPECT_EQ(window_state().status_text().left(9), QStringLiteral("Selected:"));
    }
    // The next run reads them back from the sidecars.
    const auto app = build(exiftool);
    browser().report_columns(4);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    browser().set_sort_index(1);
    browser().view_options_changed();
    EXPECT_EQ(cell(0, 1).rating, 3);
    EXPECT_EQ(cell(0, 2).rating, 5);
    EXPECT_EQ(cell(0, 2).color_label, 1);
}

}  // namespace
}  // namespace reelwarden::ui::browser

namespace reelwarden::ui::browser {
namespace {

TEST_F(AppWithExifTool, TheLoupeShowsItsItemAndOpensClipsInThePlayer) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG"}));
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=d=3:s=160x120:r=25 -pix_fmt yuv420p", dir / "a" / "C.MP4"));
    ASSERT_TRUE(make_jpegs(dir / "other", {"X.JPG"}));
    const auto exiftool = real_exiftool();
    ASSERT_TRUE(exiftool);
    const auto app = build(exiftool);
    browser().report_columns(4);
    app->browser_window().open_folder(dir / "other", false);
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    browser().set_sort_index(1);
    browser().view_options_changed();
    const std::uint32_t id = app->sheets()[1].id;
    ASSERT_TRUE(process_until([&] { return app->thumbs().size() == 3; }, 20000));
    loupe::LoupeWindowState& loupe = app->loupe().loupe_window();

    app->loupe().loupe_item() = loupe::LoupeState{{0, 1, 2}, 0, id};
    app->loupe().show_item();
    EXPECT_EQ(loupe.current_index(), 0);
    EXPECT_EQ(loupe.item_count(), 3);
    EXPECT_EQ(loupe.file_name(), QStringLiteral("A.JPG"));
    EXPECT_EQ(loupe.media_kind(), 0);
    EXPECT_EQ(loupe.file_types(), QStringLiteral("JPG"));
    EXPECT_EQ(loupe.file_size_kib(), static_cast<int>(fs::file_size(dir / "a" / "A.JPG") / 1024));
    EXPECT_EQ(loupe.image_width(), 64);
    EXPECT_EQ(loupe.image_height(), 48);
    EXPECT_EQ(loupe.clip_info(), QString());
    EXPECT_FALSE(loupe.picture().isNull());  // the thumbnail until a preview comes
    EXPECT_FALSE(app->loupe().loupe_player().clip());

    // The player's "next file" moves on; a clip opens paused in the player with its duration.
    ASSERT_TRUE(loupe.on_next_file);
    loupe.on_next_file();
    EXPECT_EQ(loupe.file_name(), QStringLiteral("B.JPG"));
    app->loupe().open_in_loupe(2);
    EXPECT_EQ(loupe.media_kind(), 1);
    EXPECT_TRUE(loupe.clip_info().contains(QStringLiteral("00:00:03"))) << loupe.clip_info().toStdString();
    ASSERT_TRUE(app->loupe().loupe_player().clip());
    EXPECT_DOUBLE_EQ(app->loupe().loupe_player().clip()->duration, 3.0);
    EXPECT_FALSE(loupe.is_playing());
    EXPECT_EQ(app->sheets()[1].cursor, 2u);
    // The same clip shown again keeps playing where it is; out of range changes nothing.
    const auto counter = app->loupe().loupe_player().clip_counter();
    app->loupe().show_item();
    app->loupe().open_in_loupe(3);
    app->loupe().open_in_loupe(-1);
    EXPECT_EQ(app->loupe().loupe_player().clip_counter(), counter);
    EXPECT_EQ(loupe.current_index(), 2);
    // A photo closes the clip.
    app->loupe().open_in_loupe(0);
    EXPECT_FALSE(app->loupe().loupe_player().clip());
    // Another tab leaves the loupe, which first asks the grid to bring the item it showed into view.
    const int requests = browser().scroll_request();
    app->browser_window().select_tab(0);
    EXPECT_FALSE(app->loupe().loupe_item());
    EXPECT_TRUE(loupe.picture().isNull());
    EXPECT_EQ(browser().scroll_request(), requests + 1);
}

}  // namespace
}  // namespace reelwarden::ui::browser

REELWARDEN_GUI_TEST_MAIN()
