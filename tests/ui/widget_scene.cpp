// Opens the widget scene for looking at the shared controls: `widget_scene light` or
// `widget_scene dark` shows one scheme (each fits a 1920 x 1200 screen), without an argument both.
// With --check it loads them and ends, failing on any QML warning.
#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/accessibility.h"
#include "ui/window_host.h"

Q_IMPORT_QML_PLUGIN(ReelwardenPlugin)

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    reelwarden::ui::install_accessibility();
    bool check_only = false;
    std::vector<int> schemes;  // the palette's colour schemes: 2 light, 1 dark
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--check")
            check_only = true;
        else if (argument == "light")
            schemes.push_back(2);
        else if (argument == "dark")
            schemes.push_back(1);
        else {
            std::fprintf(stderr, "usage: widget_scene [--check] [light] [dark]\n");
            return 2;
        }
    }
    if (schemes.empty()) schemes = {2, 1};

    const QUrl scene = QUrl::fromLocalFile(QStringLiteral(REELWARDEN_SOURCE_DIR "/tests/ui/WidgetScene.qml"));
    int warnings = 0;
    std::vector<std::unique_ptr<reelwarden::ui::WindowHost>> hosts;
    for (const int scheme : schemes) {
        auto& host = *hosts.emplace_back(std::make_unique<reelwarden::ui::WindowHost>(scene));
        QObject::connect(&host.engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
            for (const QQmlError& warning : list) std::fprintf(stderr, "%s\n", qPrintable(warning.toString()));
            warnings += list.size();
        });
        host.globals().set_color_scheme(scheme);
        host.globals().uploads_panel().set_status_title(QStringLiteral("Cloud backup"));
        host.globals().uploads_panel().set_status_detail(QStringLiteral("12 files uploaded"));
        host.globals().uploads_panel().set_status_kind(1);
        auto window = host.window();
        if (!window) {
            std::fprintf(stderr, "%s\n", window.error().c_str());
            return 1;
        }
        (*window)->setPosition(0, 0);
    }
    if (check_only) QTimer::singleShot(200, &app, &QCoreApplication::quit);
    const int code = QGuiApplication::exec();
    return code != 0 ? code : warnings != 0 ? 1 : 0;
}
