// The real loupe window over the browser controller, for looking at it: a folder of FFmpeg-made media
// (a photo, a clip, a stereo 48 kHz 24-bit recording), the photo's Metadata tab with two unsaved edits and
// the save menu open, then the View tab of each kind (the controller changes the tab; the menu goes with
// its tab). `loupe_editor_scene light|dark <folder for the PNGs>` saves
// metadata.png, view-photo.png, view-video.png and view-audio.png there and ends.
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "support/event_loop.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"
#include "thumbs/caches.h"
#include "ui/browser/browser_controller.h"
#include "ui/style_palette.h"

namespace {

namespace fs = std::filesystem;
using namespace reelwarden;
using reelwarden::ui::browser::BrowserController;

// Searches the visual tree, root included, depth first, and returns the first match or null. It
// follows childItems rather than QObject children, because an item's visual parent need not be its
// owner.
QQuickItem* find_item(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = find_item(child, name)) return found;
    return nullptr;
}

// The condition is never true, so the event loop runs for the whole time and the window can go on
// loading, animating and drawing.
void settle(int ms) {
    reelwarden::testing::process_until([] { return false; }, ms);
}

// Waits before grabbing so that the last change has been drawn. The outcome is printed either way
// and returned, so the caller can go on to the next picture after a failure.
bool save(QQuickWindow& window, const fs::path& path) {
    settle(700);
    const bool saved = window.grabWindow().save(QString::fromStdString(path.string()));
    std::printf("%s %s\n", saved ? "saved" : "NOT saved", path.c_str());
    return saved;
}

int run(int scheme, const fs::path& out) {
    // Declared first and so destroyed last, after the controller that works on the folder.
    reelwarden::testing::TempDir dir;
    const fs::path media = dir / "Day 3";
    fs::create_directories(media);
    // The names sort in the order in which the files are opened below: index 0 is the photo, 1 the
    // clip and 2 the recording. If any of them can't be made the run ends with 1.
    if (!reelwarden::testing::ffmpeg("-f lavfi -i testsrc2=s=960x640 -frames:v 1", media / "A001.JPG") ||
        !reelwarden::testing::ffmpeg("-f lavfi -i testsrc2=s=640x360:d=2 -pix_fmt yuv420p", media / "B001.MOV") ||
        !reelwarden::testing::ffmpeg("-f lavfi -i sine=f=440:d=2 -ac 2 -ar 48000 -c:a pcm_s24le", media / "C001.WAV"))
        return 1;
    auto settings = std::make_shared<settings::Settings>();
    // Set before start_caches reads the settings below, so the scene's cache goes into the
    // temporary folder and not into the user's own.
    settings->cache.location = settings::StoredPath(dir / "cache");
    settings->recent_values["scene"] = {"harbour", "street"};
    auto started = exiftool::ExifToolPool::start({"exiftool"});
    if (!started) return 1;
    auto cell = std::make_shared<exiftool::ExifToolCell>();
    cell->set(*started);
    // The controller is given a reference to this engine, so the engine is declared ahead of it
    // and outlives it.
    QQmlEngine main_window;
    auto built = ui::browser::build_browser(ui::browser::BrowserInputs{main_window, nullptr, settings, std::nullopt,
                                                                       cell, thumbs::start_caches(settings->cache)});
    if (!built) {
        std::fprintf(stderr, "%s\n", built.error().c_str());
        return 1;
    }
    const std::shared_ptr<BrowserController> app = *built;
    app->loupe_host().global<ui::StylePalette>().set_color_scheme(scheme);
    app->browser_window().open_folder(media, false);
    // The loupe is opened by index, so the sheet must have its items first. The wait gives up
    // after 20 seconds.
    reelwarden::testing::process_until([&] { return !app->sheets().front().loading; }, 20000);
    ui::loupe::LoupeWindowState& loupe = app->loupe().loupe_window();
    loupe.select_side_tab(1);
    app->loupe().open_loupe(0);
    app->loupe().show_loupe_window();
    auto window = app->loupe_host().window();
    if (!window) return 1;
    QQuickWindow& shown = **window;
    shown.setPosition(0, 0);
    // The edits below are entered only once the photo's sidecar has been read, so that they are
    // made on the loaded fields.
    reelwarden::testing::process_until([&] { return !app->sidecar_editor().reading_sidecar(); }, 20000);
    settle(1500);

    const auto keys = app->sidecar_editor().field_row_keys();
    // The edit calls take a row number, while the scene knows fields by key. Some rows may have no
    // key, hence the optional. A key that isn't in the list gives the number of rows, one past the
    // last.
    const auto row = [&](const std::string& key) {
        return static_cast<int>(std::find(keys.begin(), keys.end(), std::optional(key)) - keys.begin());
    };
    loupe.field_accepted(row("headline"), QStringLiteral("Fishing boats at dawn"));
    loupe.keywords_entered(row("keywords"), QStringLiteral("harbour, Places|Europe|Lisbon"));
    loupe.field_accepted(row("scene"), QStringLiteral("harbour"));
    settle(300);
    QQuickItem* more = find_item(shown.contentItem(), QStringLiteral("more_save_options"));
    if (!more) return 1;
    // Raises the button's signal directly, so the menu opens without a mouse event or a position
    // to aim at.
    QMetaObject::invokeMethod(more, "clicked");
    bool ok = save(shown, out / "metadata.png");
    // Drops the edits so that they are not carried into the pictures that follow.
    loupe.revert_edits();

    loupe.select_side_tab(2);
    // The save comes before ok in the expression; the other way round, one failed picture would
    // keep the later ones from being taken.
    ok = save(shown, out / "view-photo.png") && ok;
    app->loupe().open_in_loupe(1);
    ok = save(shown, out / "view-video.png") && ok;
    app->loupe().open_in_loupe(2);
    ok = save(shown, out / "view-audio.png") && ok;
    // Done while the temporary folder still exists, since any pending metadata edits belong to
    // files inside it.
    app->sidecar_editor().flush_metadata_edits();
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Checked before any window system is needed. Wrong usage ends with 2, while a failure during
    // the run ends with 1.
    if (argc != 3 || (std::string(argv[1]) != "light" && std::string(argv[1]) != "dark")) {
        std::fprintf(stderr, "usage: %s light|dark <folder>\n", argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    return run(std::string(argv[1]) == "light" ? 2 : 1, argv[2]);
}
