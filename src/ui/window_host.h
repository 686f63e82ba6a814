#pragma once
// One window of the program: its own QML engine (and so its own globals), and its top-level
// window, loaded from the module on first use.
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

#include <expected>
#include <memory>
#include <string>

#include "ui/window_globals.h"

namespace reelwarden::ui {

// Gives `engine` what every window's QML relies on: the module's import path and the pictograms.
void prepare_engine(QQmlEngine& engine);

class WindowHost {
public:
    // `url`: the window's file in the module, e.g. qrc:/Reelwarden/ui/browser/MainWindow.qml.
    explicit WindowHost(QUrl url);
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    QQmlEngine& engine() { return engine_; }
    WindowGlobals& globals() { return window_globals(engine_); }
    // The window, loaded on the first call; after a failure the next call tries again.
    std::expected<QQuickWindow*, std::string> window();

private:
    QQmlEngine engine_;
    QUrl url_;
    std::unique_ptr<QQuickWindow> window_;  // after engine_, so it goes first: its items use the engine
    bool loading_ = false;
};

}  // namespace reelwarden::ui
