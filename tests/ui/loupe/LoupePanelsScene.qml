import QtQuick
import QtQuick.Window
import Reelwarden

// The loupe's side panels side by side: the View tab of a photo, a video and a recording, then the
// Metadata tab with two unsaved edits.
Window {
    width: 4 * 400 + 5 * 8
    height: 900
    visible: true
    color: Theme.window_background
    title: "Loupe side panels"

    Row {
        x: 8
        y: 8
        spacing: 8
        Repeater {
            model: [photo_state, video_state, audio_state]
            Rectangle {
                required property var modelData
                width: 400
                height: 884
                color: Theme.surface_2
                InspectorPanel { state: modelData }
            }
        }
        Rectangle {
            width: 400
            height: 884
            color: Theme.surface_2
            SidecarEditor {
                objectName: "editor"
                height: 884
            }
        }
    }
}
