import QtQuick
import Reelwarden

// One choice of the save menu; a click and the accessible default action both report `chosen`.
Rectangle {
    id: root
    property string text
    signal chosen()

    height: 28
    radius: 4
    color: area.containsMouse ? Theme.surface_hover : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.chosen()

    RegularLabel {
        x: 8
        y: (28 - height) / 2
        height: implicitHeight
        text: root.text
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.chosen()
    }
}
