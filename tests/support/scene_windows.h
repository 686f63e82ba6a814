#pragma once
// Opens a QML scene for looking at it, once per colour scheme: `<program> light`, `<program> dark`,
// or both without an argument. With --check it loads them and ends, failing on any QML warning.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/style_palette.h"
#include "ui/window_host.h"

namespace reelwarden::testing {

// `prepare` fills each window's globals before its window loads; `shown` runs once it is on screen.
inline int run_scene(int argc, char** argv, const QUrl& scene, const std::function<void(ui::WindowHost&)>& prepare,
                     const std::function<void(QQuickWindow&)>& shown = {}) {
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
            std::fprintf(stderr, "usage: %s [--check] [light] [dark]\n", argv[0]);
            return 2;
        }
    }
    if (schemes.empty()) schemes = {2, 1};

    int warnings = 0;
    std::vector<std::unique_ptr<ui::WindowHost>> hosts;
    for (const int scheme : schemes) {
        auto& host = *hosts.emplace_back(std::make_unique<ui::WindowHost>(scene));
        QObject::connect(&host.engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
            for (const QQmlError& warning : list) std::fprintf(stderr, "%s\n", qPrintable(warning.toString()));
            warnings += list.size();
        });
        host.global<ui::StylePalette>().set_color_scheme(scheme);
        prepare(host);
        auto window = host.window();
        if (!window) {
            std::fprintf(stderr, "%s\n", window.error().c_str());
            return 1;
        }
        (*window)->setPosition(0, 0);
        if (shown) QTimer::singleShot(300, *window, [&shown, window = *window] { shown(*window); });
    }
    if (check_only) QTimer::singleShot(400, qApp, &QCoreApplication::quit);
    const int code = QGuiApplication::exec();
    return code != 0 ? code : warnings != 0 ? 1 : 0;
}

}  // namespace reelwarden::testing
