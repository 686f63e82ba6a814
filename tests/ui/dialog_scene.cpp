// The main window with a confirmation, the folder dialog or a save dialog over it, in one scheme: for
// looking at the dialogs. `dialog_scene light|dark confirmation|folder|save [--check]`; --check ends after the dialog has
// opened and fails on any QML warning or a dialog that did not open.
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstring>

#include "ui/browser/browser_window_state.h"
#include "ui/shell/confirmations.h"
#include "ui/shell/file_dialogs.h"
#include "ui/shell/window_centring.h"
#include "ui/style_palette.h"
#include "ui/window_host.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: dialog_scene light|dark confirmation|folder|save [--check]\n");
        return 2;
    }
    const bool dark = std::strcmp(argv[1], "dark") == 0;
    const bool folder = std::strcmp(argv[2], "folder") == 0;
    const bool save = std::strcmp(argv[2], "save") == 0;
    const bool check_only = argc > 3 && std::strcmp(argv[3], "--check") == 0;
    int warnings = 0;
    bool opened = false;
    reelwarden::ui::WindowHost browser_window(QUrl(QStringLiteral("qrc:/Reelwarden/ui/browser/BrowserWindow.qml")));
    QObject::connect(&browser_window.engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& warning : list) std::fprintf(stderr, "%s\n", qPrintable(warning.toString()));
        warnings += list.size();
    });
    browser_window.global<reelwarden::ui::StylePalette>().set_color_scheme(dark ? 1 : 2);
    // As start-up does: the main window's close request (also the one a quit sends) ends the loop.
    browser_window.global<reelwarden::ui::browser::BrowserWindowState>().on_quit = [] { QCoreApplication::exit(0); };
    auto window = browser_window.window();
    if (!window) {
        std::fprintf(stderr, "%s\n", window.error().c_str());
        return 1;
    }
    (*window)->setGeometry(0, 0, 1280, 800);
    (*window)->show();
    reelwarden::ui::shell::set_browser_window(**window);
    QTimer::singleShot(300, [&] {
        if (folder || save) {
            reelwarden::ui::shell::show_file_dialog(save ? reelwarden::ui::shell::export_settings_dialog(**window)
                                                         : reelwarden::ui::shell::open_folder_dialog(**window),
                                                    [](auto) {});
        } else {
            reelwarden::ui::shell::show_confirmation(**window, reelwarden::ui::shell::delete_confirmation(3, 5),
                                                     [](bool) {});
            for (QWindow* shown : QGuiApplication::topLevelWindows())
                opened = opened || shown->objectName() == QStringLiteral("message_dialog");
        }
        // The file dialogs open once the session was asked for the desktop's file chooser.
        if (check_only)
            QTimer::singleShot(300, &app, [&] {
                if (folder || save) opened = (*window)->findChild<QObject*>(QStringLiteral("file_dialog")) != nullptr;
                QCoreApplication::quit();
            });
    });
    const int code = QGuiApplication::exec();
    if (check_only && !opened) std::fprintf(stderr, "the dialog did not open\n");
    return code != 0 ? code : warnings != 0 || (check_only && !opened) ? 1 : 0;
}
