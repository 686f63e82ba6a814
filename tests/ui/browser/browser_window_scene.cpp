// Opens the main window with sample values for looking at it: `browser_window_scene light tabs` shows
// three folder tabs (one tinted) with the File menu open, `browser_window_scene dark empty` no folder
// with the metadata and settings notices, `browser_window_scene light uploads` the cloud-backup bar
// uploading, with a failed upload. With --check it loads the first two kinds in both schemes and
// ends, failing on any QML warning.
#include <QGuiApplication>
#include <QQuickWindow>

#include <cstring>
#include <vector>

#include "support/scene_windows.h"
#include "ui/accessibility.h"
#include "ui/browser/browser_window_state.h"
#include "ui/row_list_model.h"
#include "ui/uploads/upload_row.h"
#include "ui/uploads/uploads_panel_state.h"

namespace {

// Each row is filled by position: path, title, sheet number, tint. Tint 0 leaves a tab plain, so
// the 3 on the second row makes it the one tinted tab.
void fill_tabs(reelwarden::ui::browser::BrowserWindowState& window) {
    window.tabs().set_rows({{"/srv/shoots/A001 card", "A001 card", 1, 0},
                            {"/srv/shoots/Interview day 2", "Interview day 2", 2, 3},
                            {"/srv/shoots/B-roll", "B-roll", 3, 0}});
    window.set_active_tab(1);
    window.favorite_rows().set_rows({{"shoots", "/srv/shoots"}, {"Archive", "/srv/archive"}});
    window.set_status_text(QStringLiteral("3 of 48 selected"));
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    reelwarden::ui::install_accessibility();
    // The kinds are this program's own words; the rest goes to the shared scene runner.
    bool tabs = false;
    // The word `uploads` sets this and `tabs` together. With `tabs` true the bar becomes visible
    // and the folder rows are filled in instead of the notices; this flag then replaces the paused
    // sample values with running ones and keeps the File menu closed.
    bool uploading = false;
    // Set by --check, which names no kind of its own: the set-up below then alternates between the
    // kinds from one call to the next.
    bool both = false;
    // Holds borrowed pointers into argv, which stay valid for the whole of main.
    std::vector<char*> scene_args;
    // Lives in main, not in the set-up function, because the uploads state is handed only a
    // pointer to it and the window still reads the rows after that function has returned. It has
    // no QObject parent, so the stack alone frees it.
    reelwarden::ui::RowListModel<reelwarden::ui::uploads::UploadRow> rows(nullptr);
    // Starts at 0 so that the program's name stays the first argument of the shorter list. `empty`
    // is dropped without setting anything, as it is the default kind; beside `tabs` it has no
    // effect.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "tabs") == 0)
            tabs = true;
        else if (std::strcmp(argv[i], "uploads") == 0)
            tabs = uploading = true;
        else if (std::strcmp(argv[i], "--check") == 0)
            both = true, scene_args.push_back(argv[i]);
        else if (std::strcmp(argv[i], "empty") != 0)
            scene_args.push_back(argv[i]);
    }
    // Counts set-up calls under --check. The set-up function captures it by reference, so the
    // count carries over between calls.
    int count = 0;
    // Two functions are passed: the first fills the global states of a host, the second gets the
    // window to show it. The scene's result is the exit code of the program.
    return reelwarden::testing::run_scene(
        static_cast<int>(scene_args.size()), scene_args.data(),
        QUrl(QStringLiteral("qrc:/Reelwarden/ui/browser/BrowserWindow.qml")),
        [&](reelwarden::ui::WindowHost& host) {
            auto& window = host.global<reelwarden::ui::browser::BrowserWindowState>();
            // As start-up does: the window's close request (also the one a quit sends) ends the loop.
            window.on_quit = [] { QCoreApplication::exit(0); };
            auto& uploads = host.global<reelwarden::ui::uploads::UploadsPanelState>();
            uploads.set_notice_title(QStringLiteral("Resume cloud backup"));
            uploads.set_notice_detail(QStringLiteral("2 files"));
            uploads.set_notice_state(2);
            // Follows the word on the command line, not the alternating kind: under --check alone
            // the bar stays hidden in the tab scenes too, while `tabs` shows it with the paused
            // values below.
            uploads.set_bar_visible(tabs);
            uploads.set_destination_text(QStringLiteral("S3-compatible · shoots"));
            uploads.set_status_kind(2);
            uploads.set_status_title(QStringLiteral("Paused"));
            uploads.set_status_value_text(QStringLiteral("since the last session"));
            uploads.set_status_detail(
                QStringLiteral("2 files weren't uploaded when Reelwarden last quit. Resume to finish them."));
            uploads.set_stats_text(QStringLiteral("0 of 2 files · 0 B of 12 MB"));
            uploads.set_stats_aside_text(QStringLiteral("2 files left"));
            uploads.set_show_progress(true);
            uploads.set_progress(0.3);
            uploads.set_counters(
                {QStringLiteral("Remaining 2"), QStringLiteral("Failed 0"), QStringLiteral("Uploaded 0")});
            uploads.set_paused(true);
            uploads.set_can_cancel_all(true);
            // Has to come after the paused values, since it overwrites only those that differ. The
            // destination, the progress and the cancel button keep what was set above.
            if (uploading) {
                uploads.set_status_kind(0);
                uploads.set_status_title(QStringLiteral("Uploading"));
                uploads.set_status_value_text(QStringLiteral("12 MB/s"));
                uploads.set_status_detail(
                    QStringLiteral("Each file is checked against its checksum before it is marked as uploaded."));
                uploads.set_stats_text(QStringLiteral("118 of 264 files · 1.2 GB of 2.6 GB"));
                uploads.set_stats_aside_text(QStringLiteral("less than a minute left"));
                uploads.set_paused(false);
                uploads.set_can_pause(true);
                uploads.set_can_retry(true);
                // The numbers agree with the text above: 118 uploaded and 146 remaining make the
                // 264 files, so the failed one is counted among the remaining.
                uploads.set_counters(
                    {QStringLiteral("Remaining 146"), QStringLiteral("Failed 1"), QStringLiteral("Uploaded 118")});
                // One row for each look of the list, filled by position. The first value is the
                // error text, empty except on the failed row. The value before the last goes with
                // the status text: 1 uploading, 3 failed, 0 waiting.
                rows.set_rows(
                    {{{},
                      QStringLiteral("A001C0012_240501.MOV"),
                      QStringLiteral("1.2 GB"),
                      QStringLiteral("Uploading 42%"),
                      0.42F,
                      7,
                      1,
                      1,
                      true},
                     {QStringLiteral("The bucket answered AccessDenied (HTTP 403): the access key may not write "
                                     "to this bucket. Check the key's permissions in Cloud settings…"),
                      QStringLiteral("A001C0013_240501.MOV"), QStringLiteral("880 MB"), QStringLiteral("Failed"), 0.0F,
                      8, 1, 3, false},
                     {{},
                      QStringLiteral("A001C0014_240501.MOV"),
                      QStringLiteral("640 MB"),
                      QStringLiteral("Waiting"),
                      0.0F,
                      9,
                      1,
                      0,
                      false}});
                uploads.set_rows_model(&rows);
            }
            // With `tabs` or `uploads` each call takes this branch and the count never moves. With
            // only --check the calls go 0, 1, 2, 3: even ones show the empty window and odd ones
            // the tabs, so a run over both schemes meets both kinds in each.
            if (tabs || (both && count++ % 2 == 1)) {
                fill_tabs(window);
                host.global<reelwarden::ui::uploads::UploadsPanelState>().set_notice_visible(true);
            } else {
                // Both notices go into the same banner, one below the other; their length shows
                // how the window wraps long text.
                window.add_notice(
                    QStringLiteral("The settings could not be read (syntax error at line 3, column 12) and "
                                   "were reset to the defaults. The old file was kept as "
                                   "/home/user/.config/Reelwarden/config/settings.json.bak."));
                window.add_notice(
                    QStringLiteral("Metadata unavailable: ExifTool was not found. Install ExifTool "
                                   "and start Reelwarden again to read and write ratings, labels "
                                   "and keywords."));
            }
        },
        [tabs, uploading](QQuickWindow& window) {
            window.show();
            // `uploads` also sets `tabs`, so it has to be ruled out by itself, or the open menu
            // would cover part of that scene. Under --check alone `tabs` is false and no menu
            // opens.
            if (!tabs || uploading) return;
            // The menu is found by its object name and opened by method name, because C++ knows it
            // only as a QObject. If the name in the QML changes, the scene still shows, just
            // without the open menu.
            if (QObject* file = window.findChild<QObject*>(QStringLiteral("file_menu")))
                QMetaObject::invokeMethod(file, "open");
        });
}
