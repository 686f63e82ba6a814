import QtQuick
import Reelwarden

// "Clock" on the source card while a camera clock looks off; it opens the Shift times popup.
Rectangle {
    id: root
    width: Math.ceil(label.implicitWidth) + 36
    height: 24
    radius: 12
    color: "transparent"
    border.width: 1
    border.color: Theme.warning
    Accessible.role: Accessible.Button
    Accessible.name: "Clock looks off: Shift times…"
    Accessible.onPressAction: IngestWindowState.open_time_shift()

    Icon {
        x: 8
        y: 4
        source: "warning"
        color: Theme.warning
    }
    RegularLabel {
        id: label
        x: 28
        height: 24
        text: "Clock"
        color: Theme.warning
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: IngestWindowState.open_time_shift()
    }
}
