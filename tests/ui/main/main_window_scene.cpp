// Opens the main window with sample values for looking at it: `main_window_scene light tabs` shows
// three folder tabs (one tinted) with the File menu open, `main_window_scene dark empty` no folder
// with the metadata banner. With --check it loads both kinds in both schemes and ends, failing on
// any QML warning.
#include <QGuiApplication>
#include <QQuickWindow>

#include <cstring>
#include <vector>

#include "support/scene_windows.h"
#include "ui/accessibility.h"

namespace {

void fill_tabs(reelwarden::ui::MainWindowState& main) {
    main.tabs().set_rows({{"/srv/shoots/A001 card", "A001 card", 1, 0},
                          {"/srv/shoots/Interview day 2", "Interview day 2", 2, 3},
                          {"/srv/shoots/B-roll", "B-roll", 3, 0}});
    main.set_active_tab(1);
    main.favorite_rows().set_rows({{"shoots", "/srv/shoots"}, {"Archive", "/srv/archive"}});
    main.set_status_text(QStringLiteral("3 of 48 selected"));
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    reelwarden::ui::install_accessibility();
    // The kinds are this program's own words; the rest goes to the shared scene runner.
    bool tabs = false;
    bool both = false;
    std::vector<char*> scene_args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "tabs") == 0) tabs = true;
        else if (std::strcmp(argv[i], "--check") == 0) both = true, scene_args.push_back(argv[i]);
        else if (std::strcmp(argv[i], "empty") != 0) scene_args.push_back(argv[i]);
    }
    int count = 0;
    return reelwarden::testing::run_scene(
        static_cast<int>(scene_args.size()), scene_args.data(), QUrl(QStringLiteral("qrc:/Reelwarden/ui/main/MainWindow.qml")),
        [&](reelwarden::ui::WindowHost& host) {
            auto& main = host.globals().main_window();
            // As start-up does: the window's close request (also the one a quit sends) ends the loop.
            main.on_quit = [] { QCoreApplication::exit(0); };
            auto& uploads = host.globals().uploads_panel();
            uploads.set_notice_title(QStringLiteral("Resume cloud backup"));
            uploads.set_notice_detail(QStringLiteral("2 files"));
            uploads.set_notice_state(2);
            uploads.set_bar_visible(tabs);
            uploads.set_destination_text(QStringLiteral("S3-compatible · shoots"));
            uploads.set_status_kind(2);
            uploads.set_status_title(QStringLiteral("Paused"));
            uploads.set_status_value_text(QStringLiteral("since the last session"));
            uploads.set_status_detail(QStringLiteral("2 files weren't uploaded when Reelwarden last quit. Resume to finish them."));
            uploads.set_stats_text(QStringLiteral("0 of 2 files · 0 B of 12 MB"));
            uploads.set_stats_aside_text(QStringLiteral("2 files left"));
            uploads.set_show_progress(true);
            uploads.set_progress(0.3);
            uploads.set_counters({QStringLiteral("Remaining 2"), QStringLiteral("Failed 0"), QStringLiteral("Uploaded 0")});
            uploads.set_paused(true);
            uploads.set_can_cancel_all(true);
            if (tabs || (both && count++ % 2 == 1)) {
                fill_tabs(main);
                host.globals().uploads_panel().set_notice_visible(true);
            } else {
                main.set_banner_text(QStringLiteral("Metadata unavailable: ExifTool was not found. Install ExifTool "
                                                    "and start Reelwarden again to read and write ratings, labels "
                                                    "and keywords."));
            }
        },
        [tabs](QQuickWindow& window) {
            window.show();
            if (!tabs) return;
            if (QObject* file = window.findChild<QObject*>(QStringLiteral("file_menu"))) QMetaObject::invokeMethod(file, "open");
        });
}
