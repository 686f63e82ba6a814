import QtQuick
import Reelwarden

// The buttons of the cell under the pointer: Info and Loupe in the picture's top corners and, on
// a video, play or pause in its middle.
Item {
    id: root
    property real picture_x
    property real picture_y
    property real picture_width
    property real picture_height
    property bool video
    property bool pausable          // this cell's clip plays inline right now
    signal info_clicked()
    signal loupe_clicked()
    signal play_clicked()

    MediaActionButton {
        objectName: "info"
        x: root.picture_x + 6
        y: root.picture_y + 6
        icon: "info"
        label: "Info"
        onClicked: root.info_clicked()
    }
    MediaActionButton {
        objectName: "loupe"
        x: root.picture_x + root.picture_width - size - 6
        y: root.picture_y + 6
        icon: "loupe"
        label: "Loupe"
        onClicked: root.loupe_clicked()
    }
    Loader {
        objectName: "CellPlayButton"
        active: root.video
        visible: active
        sourceComponent: MediaActionButton {
            x: root.picture_x + (root.picture_width - size) / 2
            y: root.picture_y + (root.picture_height - size) / 2
            size: 44
            icon: root.pausable ? "pause" : "play"
            label: root.pausable ? "Pause" : "Play"
            onClicked: root.play_clicked()
        }
    }
}
