import QtQuick
import Reelwarden

// One token as an outlined chip. It takes no keyboard focus, so the field being edited keeps its cursor.
Rectangle {
    id: root
    property string text
    signal clicked()

    width: Math.ceil(label.implicitWidth) + 24
    height: 28
    radius: 6
    border.width: 1
    border.color: Theme.border_strong
    color: touch.pressed ? Theme.surface_pressed : touch.containsMouse ? Theme.surface_hover : "transparent"

    Accessible.role: Accessible.Button
    Accessible.name: "Insert " + text
    Accessible.onPressAction: root.clicked()

    RegularLabel {
        id: label
        x: 12
        y: (28 - height) / 2
        text: root.text
        horizontalAlignment: Text.AlignHCenter
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
