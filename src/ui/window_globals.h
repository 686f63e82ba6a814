#pragma once
// The global states of one window: every window has its own QML engine, so the module's singletons
// (Theme, StylePalette, BrowserState, ...) exist once per window, and a popup or child window made by the
// same engine shares them with its owner. Each is a child of the engine, made on first use by whoever asks
// first (QML through the type's `create`, or a controller), and only the engine deletes it, never QML.
// A host includes only the states it uses, so a change to one window's state rebuilds that window alone.
#include <QQmlEngine>

namespace reelwarden::ui {

// The record of type T of the window that `engine` builds; `make` makes it, as a child of the engine.
template <class T, class Make>
T& window_global(QQmlEngine& engine, Make make) {
    if (auto* existing = engine.findChild<T*>(QString(), Qt::FindDirectChildrenOnly)) return *existing;
    T* made = make();
    QJSEngine::setObjectOwnership(made, QJSEngine::CppOwnership);
    return *made;
}

template <class T>
T& window_global(QQmlEngine& engine) {
    return window_global<T>(engine, [&engine] { return new T(&engine); });
}

}  // namespace reelwarden::ui
