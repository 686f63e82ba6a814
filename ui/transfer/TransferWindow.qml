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

    Loader {
        anchors.fill: parent
        active: window.window_state !== null
        sourceComponent: TransferView { window_state: window.window_state }
    }
}
