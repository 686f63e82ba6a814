import QtQuick
import Reelwarden

// One suggested keyword under the keyword box; the highlighted one has the accent border and tint.
Rectangle {
    id: root
    property string text
    property bool highlighted
    signal clicked()
    signal picked()   // assistive technology's default action: take it as it is

    implicitWidth: Math.ceil(label.implicitWidth) + 16
    implicitHeight: 22
    width: implicitWidth
    height: 22
    radius: 11
    border.width: 1
    border.color: highlighted ? Theme.accent : Theme.border_strong
    color: highlighted ? Theme.accent_soft : touch.containsMouse ? Theme.surface_hover : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: "Add " + text
    Accessible.onPressAction: root.picked()

    RegularLabel {
        id: label
        x: 8
        height: 22
        text: root.text
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
