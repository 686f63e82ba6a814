#pragma once
// One QGuiApplication for a test program that needs Qt Gui (images, QML engines, windows).
#include <QGuiApplication>

namespace reelwarden::testing {

inline QGuiApplication& gui_application() {
    static int argc = 1;
    static char name[] = "reelwarden-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

}  // namespace reelwarden::testing
