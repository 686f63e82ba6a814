import QtQuick
import QtQuick.Window
import Reelwarden

// The About window: one per program, hidden until the Help menu or --about asks for it. It shows what
// its state holds and hands every action to the state.
Window {
    id: window
    property AboutWindowState window_state

    title: "About " + (window_state ? window_state.app_name : "Reelwarden")
    width: 560
    minimumWidth: 560
    maximumWidth: 560
    height: view.item ? view.item.implicitHeight : 600
    minimumHeight: height
    maximumHeight: height
    color: Theme.window_background

    // Escape closes the window, as its Close button does.
    Shortcut {
        sequence: "Escape"
        enabled: window.window_state !== null
        onActivated: window.window_state.close()
    }

    // The window opens with the keyboard on its first control.
    KeyScopeKeeper { scope: view }

    Loader {
        id: view
        anchors.fill: parent
        active: window.window_state !== null
        sourceComponent: AboutView { window_state: window.window_state }
    }
}
