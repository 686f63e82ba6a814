import QtQuick
import QtQuick.Window
import Reelwarden

// The Licences window: one per program, opened from the About window. Fixed at 960 x 680.
Window {
    id: window
    property LicencesWindowState window_state

    title: "Licences"
    width: 960
    height: 680
    minimumWidth: 960
    maximumWidth: 960
    minimumHeight: 680
    maximumHeight: 680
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
        sourceComponent: LicencesView { window_state: window.window_state }
    }
}
