import QtQuick
import QtQuick.Window
import Reelwarden

// The main browser window; its contents arrive with the browser. Start-up shows it once every
// window has its colour scheme.
Window {
    id: mainWindow
    title: "Reelwarden"
    width: 1280
    height: 800
    visible: false
    color: Theme.window_background

    // Set when ExifTool could not be started: why metadata is unavailable for this run.
    property string metadata_notice: ""
}
