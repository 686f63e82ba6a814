import QtQuick
import Reelwarden

// One entry of a small popup menu: a label that fills with the pale accent under the pointer.
Rectangle {
    id: root
    property string text
    signal clicked()

    implicitHeight: 28
    height: 28
    radius: 4
    color: area.containsMouse ? Theme.accent_soft : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    RegularLabel {
        x: 12
        y: (28 - height) / 2
        width: Math.max(root.width - 24, 0)
        text: root.text
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
