#pragma once
// One window of the program: its own QML engine (and so its own globals), and its top-level
// window, loaded from the module on first use, so that start-up builds only the windows it shows.
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "ui/window_globals.h"

namespace reelwarden::ui {

// Gives `engine` what every window's QML relies on: the module's import path and the pictograms.
void prepare_engine(QQmlEngine& engine);

class WindowHost {
public:
    // `url`: the window's file in the module, e.g. qrc:/Reelwarden/ui/browser/BrowserWindow.qml.
    explicit WindowHost(QUrl url);
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    QQmlEngine& engine() { return engine_; }
    // The window's record of type T (ui/window_globals.h).
    template <class T>
    T& global() {
        return window_global<T>(engine_);
    }
    // The window, loaded on the first call; after a failure the next call tries again.
    std::expected<QQuickWindow*, std::string> window();
    // The window if it has been loaded, without loading it: for what only acts on a window already made.
    QQuickWindow* loaded() const { return window_.get(); }
    // What its owner does to the window once it is loaded, before any caller gets it (its state
    // property, its native window, event filters). Runs at once if the window is already loaded.
    void on_load(std::function<void(QQuickWindow&)> prepare);

private:
    QQmlEngine engine_;
    QUrl url_;
    std::function<void(QQuickWindow&)> prepare_;
    std::unique_ptr<QQuickWindow> window_;  // after engine_, so it goes first: its items use the engine
    bool loading_ = false;
};

}  // namespace reelwarden::ui
