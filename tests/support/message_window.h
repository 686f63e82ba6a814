#pragma once
// The program's message window while one is shown, as the dialog tests look for it.
#include <QGuiApplication>
#include <QQuickWindow>
#include <QString>
#include <QWindow>

namespace reelwarden::testing {

// The shown message window, or null while there is none.
inline QQuickWindow* open_message_window() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->objectName() == QStringLiteral("message_dialog") && window->isVisible())
            return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

}  // namespace reelwarden::testing
