import QtQuick
import Reelwarden

// The round translucent button drawn over thumbnails: one white pictogram at half its size. Its
// label is for assistive technology only.
Rectangle {
    id: root
    property real size: 32
    property string icon
    property string label
    signal clicked()

    width: size
    height: size
    radius: size / 2
    color: area.containsMouse ? Qt.darker(Theme.overlay, 1.3) : Theme.overlay
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (root.enabled) root.clicked()

    Icon {
        x: root.size / 4
        y: root.size / 4
        width: root.size / 2
        height: root.size / 2
        source: root.icon
        color: Theme.on_overlay
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
