// Opens the widget scene twice, light above dark: for looking at the widgets and controls.
// With --check it loads both and ends, failing on any QML warning.
#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstring>

#include "ui/window_host.h"

Q_IMPORT_QML_PLUGIN(ReelwardenPlugin)

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const bool check_only = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    const QUrl scene = QUrl::fromLocalFile(QStringLiteral(REELWARDEN_SOURCE_DIR "/tests/ui/WidgetScene.qml"));
    int warnings = 0;
    reelwarden::ui::WindowHost light(scene);
    reelwarden::ui::WindowHost dark(scene);
    for (auto* host : {&light, &dark})
        QObject::connect(&host->engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
            for (const QQmlError& warning : list) std::fprintf(stderr, "%s\n", qPrintable(warning.toString()));
            warnings += list.size();
        });
    light.globals().set_color_scheme(2);
    dark.globals().set_color_scheme(1);
    for (auto* host : {&light, &dark}) {
        host->globals().uploads_panel().set_status_title(QStringLiteral("Cloud backup"));
        host->globals().uploads_panel().set_status_detail(QStringLiteral("12 files uploaded"));
        host->globals().uploads_panel().set_status_kind(1);
    }
    int y = 0;
    for (auto* host : {&light, &dark}) {
        auto window = host->window();
        if (!window) {
            std::fprintf(stderr, "%s\n", window.error().c_str());
            return 1;
        }
        (*window)->setPosition(0, y);
        y += (*window)->height();
    }
    if (check_only) QTimer::singleShot(200, &app, &QCoreApplication::quit);
    const int code = QGuiApplication::exec();
    return code != 0 ? code : warnings != 0 ? 1 : 0;
}
