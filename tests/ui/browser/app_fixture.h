#pragma once
// The browser controller over real window states, on folders of FFmpeg-made media. It makes the loupe
// window, so a test program that uses it ends with REELWARDEN_GUI_TEST_MAIN(): an application made
// static would be taken apart after Qt's own globals.
#include <gtest/gtest.h>

#include <QPointer>
#include <QQuickWindow>

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/event_loop.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"
#include "thumbs/caches.h"
#include "ui/browser/browser_controller.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"
#include "ui/browser/cell_playback_state.h"
#include "ui/browser/cell_row_model.h"
#include "ui/browser/grid_rows_model.h"
#include "ui/window_globals.h"

// The controller makes the loupe window from the module.

namespace reelwarden::ui::browser {

namespace fs = std::filesystem;

// One small JPEG made by FFmpeg, copied under the given names.
inline bool make_jpegs(const fs::path& folder, const std::vector<std::string>& names) {
    fs::create_directories(folder);
    const fs::path first = folder / names.front();
    if (!testing::ffmpeg("-f lavfi -i color=c=orange:s=64x48 -frames:v 1", first)) return false;
    for (std::size_t i = 1; i < names.size(); ++i) fs::copy_file(first, folder / names[i]);
    return true;
}

inline std::vector<std::string> numbered(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(fmt::format("IMG_{:04}.JPG", i));
    return names;
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::have_program("ffmpeg")) GTEST_SKIP() << "needs ffmpeg";
        settings->cache.location = settings::StoredPath(dir / "cache");
    }

    // The controller over this test's window states; `exiftool` decides what metadata and sidecars do.
    // `ahead`: the listing start-up began for the folder it opens.
    std::shared_ptr<BrowserController> build(std::shared_ptr<exiftool::ExifToolCell> exiftool,
                                             std::chrono::milliseconds wait = std::chrono::seconds(15),
                                             std::shared_ptr<ListingAhead> ahead = nullptr) {
        caches = thumbs::start_caches(settings->cache);
        auto app = build_browser(BrowserInputs{engine, browser_window, settings, settings_path, std::move(exiftool),
                                               caches, wait, braw_sdk, dialogs, std::move(ahead)});
        if (!app) ADD_FAILURE() << app.error();
        return app ? *app : nullptr;
    }
    static std::shared_ptr<exiftool::ExifToolCell> without_exiftool() {
        auto cell = std::make_shared<exiftool::ExifToolCell>();
        cell->mark_unavailable();
        return cell;
    }
    std::shared_ptr<exiftool::ExifToolCell> real_exiftool() {
        auto started = exiftool::ExifToolPool::start({"exiftool"});
        if (!started) return nullptr;
        auto cell = std::make_shared<exiftool::ExifToolCell>();
        cell->set(*started);
        return cell;
    }
    bool loaded(const BrowserController& app) {
        return testing::process_until(
            [&] {
                for (const auto& sheet : app.sheets())
                    if (sheet.loading) return false;
                return true;
            },
            20000);
    }
    std::vector<QString> tab_titles() {
        std::vector<QString> titles;
        for (const auto& row : window_state().tabs().rows()) titles.push_back(row.title);
        return titles;
    }
    // The cell at that row and column; an empty one while the grid has no such cell (it is being rebuilt).
    CellData cell(int row, int column) {
        const CellRowModel* cells = browser().rows()->row(row);
        const QList<CellData> list = cells ? cells->cells() : QList<CellData>{};
        return column >= 0 && column < list.size() ? list.at(column) : CellData{};
    }
    BrowserState& browser() { return window_global<BrowserState>(engine); }
    BrowserWindowState& window_state() { return window_global<BrowserWindowState>(engine); }
    CellPlaybackState& cell_playback() { return window_global<CellPlaybackState>(engine); }

    testing::TempDir dir;
    std::shared_ptr<settings::Settings> settings = std::make_shared<settings::Settings>();
    QQmlEngine engine;  // the main window's, which holds its records as in the program
    media::braw_sdk::FactoryEntry braw_sdk = media::braw_sdk::create_factory;
    std::optional<fs::path> settings_path;  // none: nothing is saved
    BrowserDialogs dialogs;                 // set by tests that answer dialogs
    QPointer<QQuickWindow> browser_window;  // none unless a test stands one in
    thumbs::Caches caches;                  // the last controller's
};

class AppWithExifTool : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (IsSkipped()) return;
        if (!testing::have_program("exiftool")) GTEST_SKIP() << "needs exiftool";
    }
};

}  // namespace reelwarden::ui::browser
