/*
 * Gives QML the main window state held by the engine's window globals.
 */
#include "ui/main/main_window_state.h"

#include "ui/window_globals.h"

namespace reelwarden::ui {

MainWindowState* MainWindowState::create(QQmlEngine* qml, QJSEngine*) { return &window_globals(*qml).main_window(); }

}  // namespace reelwarden::ui
