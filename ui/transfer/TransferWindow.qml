import QtQuick
import QtQuick.Window
import Reelwarden

// The transfer window: one per program, hidden between ingests. The frame's close button asks the
// controller, which keeps the window while a copy runs.
Window {
    id: window
    property TransferWindowState window_state

    title: "Ingest"
    minimumWidth: 1000
    minimumHeight: 660
    width: 1280
    height: 800
    color: Theme.window_background

    onClosing: close => close.accepted = !(window_state && window_state.close_requested())

    // The window opens with the keyboard on its first control.
    KeyScopeKeeper { scope: view }

    // Laid out at its least size at the least: a smaller window (a small screen) scrolls it.
    LeastSizeScroll {
        id: scroll
        objectName: "TransferScroll"
        width: window.width
        height: window.height
        least_width: 1000
        least_height: 660
        Loader {
            id: view
            width: scroll.contentWidth
            height: scroll.contentHeight
            active: window.window_state !== null
            sourceComponent: TransferView { window_state: window.window_state }
        }
    }
}
